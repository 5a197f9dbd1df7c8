// What the logic's WebAssembly module (web/binding.cpp) offers the page.

interface EditorShows {
    commandIndex: number;
    valueIndex: number;
    error: string;
}

interface PushListResult {
    lines: Uint8Array[];
    fileBytes: Uint8Array;
    error: string;
    errorLine: number;
}

interface Finding {
    line: number;
    text: Uint8Array;
}

interface WebListing {
    count(): number;
    line(index: number): Uint8Array | null;
    selected(): number;
    full(): boolean;
    select(index: number): EditorShows;
    add(commandIndex: number, valueIndex: number): void;
    replace(commandIndex: number, valueIndex: number): void;
    remove(): void;
    up(): void;
    down(): void;
    open(bytes: Uint8Array, name: string): string;
    fileBytes(): Uint8Array;
    pushList(): PushListResult;
    findings(): Finding[];
}

interface SimState {
    steps: number;
    line: number;
    text: Uint8Array;
    variables: string[];
    outputs: boolean[];
    pwm: number;
    waited: number;
}

interface WebSim {
    begin(listing: WebListing): void;
    canStep(): boolean;
    next(): string;
    state(): SimState;
}

interface QebLogicModule {
    WebListing: { new (): WebListing };
    WebSim: { new (): WebSim };
    selectorItems(command: number): Uint8Array[];
    maxFileBytes(): number;
    rowInfoCaption(selected: number): string;
    saveAsFinalName(chosen: string): string;
}

declare function QebLogic(): Promise<QebLogicModule>;
