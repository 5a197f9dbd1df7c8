// The page: the listing with the line editor, open and save of program files, the push list
// and the check. Every text about the program comes from the logic; the page only shows it
// and turns the user's clicks into the listing's operations.

// Program lines are shown as the desktop shows them: one character per byte.
function latin1(bytes: Uint8Array): string {
    let text = "";
    const piece = 8192;
    for (let i = 0; i < bytes.length; i += piece)
        text += String.fromCharCode(...bytes.subarray(i, i + piece));
    return text;
}

// A list box collapses blanks, and the columns of a code line are made of them.
function shownLine(bytes: Uint8Array): string {
    return latin1(bytes).replace(/ /g, "\u00a0");
}

const utf8 = new TextDecoder("utf-8");

function element<T extends HTMLElement>(id: string): T {
    const found = document.getElementById(id);
    if (!found)
        throw new Error("the page lacks #" + id);
    return found as T;
}

// Hands bytes to the browser as a download of the given name.
function download(bytes: Uint8Array, name: string, type: string): void {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The download has taken its copy once the click's task is over.
    setTimeout(() => URL.revokeObjectURL(url), 0);
}

// A file name taken from outside, reduced to what is safe as a download name.
function plainName(name: string, fallback: string): string {
    const cleaned = name.replace(/[\u0000-\u001f\u007f/\\:*?"<>|]/g, "_").slice(0, 200);
    return cleaned.trim() === "" ? fallback : cleaned;
}

class Page {
    private readonly listing: WebListing;
    private readonly list = element<HTMLSelectElement>("ListBox1");
    private readonly rowInfo = element<HTMLElement>("LRowInfo");
    private readonly commandBox = element<HTMLSelectElement>("CommandBox");
    private readonly valueBox = element<HTMLSelectElement>("ValueBox");
    private readonly bits = element<HTMLElement>("Bits");
    private readonly bitBoxes = ["CB1", "CB2", "CB3", "CB4"].map((id) => element<HTMLInputElement>(id));
    private readonly addBtn = element<HTMLButtonElement>("AddBtn");
    private readonly replaceBtn = element<HTMLButtonElement>("ReplaceBtn");
    private readonly removeBtn = element<HTMLButtonElement>("RemoveBtn");
    private readonly upBtn = element<HTMLButtonElement>("UpBtn");
    private readonly downBtn = element<HTMLButtonElement>("DownBtn");
    private readonly message = element<HTMLElement>("Message");
    private readonly fileName = element<HTMLElement>("LFileName");
    private readonly findings = element<HTMLUListElement>("Findings");
    private readonly pushListView = element<HTMLElement>("PushListView");
    private readonly sim: WebSim;
    private readonly nextBtn = element<HTMLButtonElement>("NextBtn");
    // The editor's selectors differ from the line they were filled from.
    private pending = false;
    private name = "";

    constructor(private readonly logic: QebLogicModule) {
        this.listing = new logic.WebListing();
        this.sim = new logic.WebSim();
        this.fillSelector(this.commandBox, logic.selectorItems(-1));
        this.commandBox.selectedIndex = 0;
        this.wire();
        this.showListing();
        this.showSelection();
    }

    private fillSelector(box: HTMLSelectElement, items: Uint8Array[]): void {
        // The first option is the empty choice; option i + 1 is item i.
        const options = [new Option("", "-1")];
        items.forEach((item, index) => options.push(new Option(latin1(item), String(index))));
        box.replaceChildren(...options);
    }

    private commandIndex(): number {
        return this.commandBox.selectedIndex - 1;
    }

    private valueIndex(): number {
        return this.valueBox.selectedIndex - 1;
    }

    private wire(): void {
        this.list.addEventListener("change", () => this.chooseLine(this.list.selectedIndex));
        this.commandBox.addEventListener("change", () => this.commandChanged());
        this.valueBox.addEventListener("change", () => this.valueChanged());
        for (const box of this.bitBoxes)
            box.addEventListener("change", () => this.bitsChanged());
        this.addBtn.addEventListener("click", () => this.edit(() => this.listing.add(this.commandIndex(), this.valueIndex())));
        this.replaceBtn.addEventListener("click", () => this.replace());
        this.removeBtn.addEventListener("click", () => this.edit(() => this.listing.remove()));
        this.upBtn.addEventListener("click", () => this.edit(() => this.listing.up()));
        this.downBtn.addEventListener("click", () => this.edit(() => this.listing.down()));
        element<HTMLInputElement>("LoadBtn").addEventListener("change", (event) => this.openChosen(event));
        element<HTMLButtonElement>("SaveBtn").addEventListener("click", () =>
            download(this.listing.fileBytes(), this.saveName(), "application/octet-stream"));
        element<HTMLButtonElement>("PushListSaveBtn").addEventListener("click", () => this.savePushList());
        element<HTMLButtonElement>("SimBtn").addEventListener("click", () => {
            this.sim.begin(this.listing);
            this.showSim("");
        });
        this.nextBtn.addEventListener("click", () => this.showSim(this.sim.next()));
        this.findings.addEventListener("click", (event) => {
            const item = (event.target as HTMLElement).closest("li");
            if (item && item.dataset.line)
                this.chooseLine(Number(item.dataset.line));
        });
    }

    private say(text: string): void {
        this.message.textContent = text;
    }

    // A selection change writes a pending edit to the line it was made for first.
    private chooseLine(index: number): void {
        if (this.pending)
            this.listing.replace(this.commandIndex(), this.valueIndex());
        this.pending = false;
        const shows = this.listing.select(index);
        this.showListing();
        this.say(shows.error);
        this.setEditor(shows.commandIndex, shows.valueIndex);
        this.showSelection();
    }

    // Runs a listing operation and shows its result with the editor set from the new line.
    private edit(operation: () => void): void {
        this.pending = false;
        operation();
        this.chooseLine(this.listing.selected());
    }

    private replace(): void {
        this.listing.replace(this.commandIndex(), this.valueIndex());
        this.pending = false;
        this.showListing();
        this.showSelection();
    }

    private setEditor(commandIndex: number, valueIndex: number): void {
        this.commandBox.selectedIndex = commandIndex + 1;
        this.fillValues();
        this.valueBox.selectedIndex = valueIndex + 1;
        this.showBits();
    }

    private fillValues(): void {
        const command = this.commandIndex() + 1;
        this.fillSelector(this.valueBox, command >= 1 ? this.logic.selectorItems(command) : []);
        this.bits.hidden = command !== 1;
    }

    private showBits(): void {
        const value = this.valueIndex();
        this.bitBoxes.forEach((box, bit) => (box.checked = value >= 0 && ((value >> bit) & 1) !== 0));
    }

    private markPending(): void {
        this.pending = this.listing.selected() >= 0;
        this.showSelection();
    }

    private commandChanged(): void {
        this.fillValues();
        this.valueBox.selectedIndex = 0;
        this.showBits();
        this.markPending();
    }

    private valueChanged(): void {
        this.showBits();
        this.markPending();
    }

    private bitsChanged(): void {
        const value = this.bitBoxes.reduce((sum, box, bit) => sum + (box.checked ? 1 << bit : 0), 0);
        this.valueBox.selectedIndex = value + 1;
        this.markPending();
    }

    // The buttons' states and the row information for the selection.
    private showSelection(): void {
        const selected = this.listing.selected();
        const count = this.listing.count();
        this.list.selectedIndex = selected;
        this.rowInfo.textContent = this.logic.rowInfoCaption(selected);
        this.removeBtn.disabled = selected < 0;
        this.upBtn.disabled = selected <= 0;
        this.downBtn.disabled = selected < 0 || selected === count - 1;
        this.addBtn.disabled = this.listing.full() || this.commandIndex() < 0;
        this.replaceBtn.disabled = !this.pending;
    }

    private showListing(): void {
        const marks = new Map<number, string>();
        const items: HTMLLIElement[] = [];
        for (const finding of this.listing.findings()) {
            const text = utf8.decode(finding.text);
            marks.set(finding.line, (marks.has(finding.line) ? marks.get(finding.line) + "\n" : "") + text);
            const item = document.createElement("li");
            item.textContent = text;
            item.dataset.line = String(finding.line);
            items.push(item);
        }
        this.findings.replaceChildren(...items);

        const options: HTMLOptionElement[] = [];
        for (let i = 0; i < this.listing.count(); ++i) {
            const option = new Option(shownLine(this.listing.line(i) ?? new Uint8Array()));
            const mark = marks.get(i);
            if (mark !== undefined) {
                option.className = "finding";
                option.title = mark;
            }
            options.push(option);
        }
        this.list.replaceChildren(...options);
        this.list.selectedIndex = this.listing.selected();
        this.showPushList();
    }

    private showPushList(): void {
        const list = this.listing.pushList();
        const text = list.lines.map(latin1).join("\n");
        this.pushListView.textContent = list.error === "" ? text : text + "\n\n" + list.error;
    }

    private savePushList(): void {
        const list = this.listing.pushList();
        if (list.error !== "") {
            this.say(list.error);
            return;
        }
        download(list.fileBytes, this.baseName() + ".txt", "text/plain");
    }

    private baseName(): string {
        const base = this.name.replace(/\.[^.]*$/, "");
        return base === "" ? "program" : base;
    }

    private saveName(): string {
        return this.logic.saveAsFinalName(this.name === "" ? "program" : this.name);
    }

    // The simulator's state after a step (or its start); fault is the step's message.
    private showSim(fault: string): void {
        const state = this.sim.state();
        state.outputs.forEach((on, k) => {
            const lamp = element<HTMLElement>("Out" + k);
            lamp.classList.toggle("on", on);
        });
        element<HTMLElement>("LPWM").textContent = String(state.pwm);
        ["A", "B", "C", "D"].forEach((name, v) => (element<HTMLElement>("LVar" + name).textContent = state.variables[v]));
        element<HTMLElement>("SimLine").textContent = state.steps > 0 ? latin1(state.text) : "";
        this.nextBtn.disabled = !this.sim.canStep();
        this.say(fault);
    }

    private async openChosen(event: Event): Promise<void> {
        const input = event.target as HTMLInputElement;
        const file = input.files && input.files[0];
        input.value = "";
        if (!file)
            return;
        // One byte past the limit is enough for the logic to refuse a file that is too large.
        const bytes = new Uint8Array(await file.slice(0, this.logic.maxFileBytes() + 1).arrayBuffer());
        const refused = this.listing.open(bytes, file.name);
        if (refused !== "") {
            this.say(refused);
            return;
        }
        this.name = plainName(file.name, "program.qeb");
        this.fileName.textContent = this.name;
        this.pending = false;
        this.chooseLine(-1);
    }
}

window.addEventListener("DOMContentLoaded", () => {
    QebLogic().then(
        (logic) => {
            new Page(logic);
            document.body.dataset.ready = "true";
        },
        (error: unknown) => {
            element<HTMLElement>("Message").textContent = String(error);
        });
});
