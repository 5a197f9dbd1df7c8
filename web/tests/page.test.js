// The web edition's page in headless Chromium: the line editor composes programs as the
// desktop does, files go in and out byte for byte, and the push list and the check say what
// the command-line tool says.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const site = process.env.QEB_WEB_SITE;
const qeb = process.env.QEB_TOOL;
const examples = process.env.QEB_EXAMPLES;
const chromium = process.env.QEB_CHROMIUM;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'qeb-web-'));
let browser;
let downloads;
let page;
let pageFaults;

function browserFlags() {
    const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                   '--disable-component-update', '--disable-sync',
                   `--user-data-dir=${path.join(scratch, 'profile')}`];
    // Chromium's sandbox needs an unprivileged user.
    if (process.getuid && process.getuid() === 0)
        flags.push('--no-sandbox');
    return flags;
}

// A fresh page on the built index.html, opened from a file as a user double-clicks it
// (or from address, a static web server's).
async function freshPage(address) {
    if (page)
        await page.close();
    page = await browser.newPage();
    pageFaults = [];
    page.on('pageerror', (error) => pageFaults.push(String(error)));
    page.on('console', (message) => {
        if (message.type() === 'error')
            pageFaults.push(message.text());
    });
    await page.evaluateOnNewDocument(() => {
        window.cspViolations = [];
        document.addEventListener('securitypolicyviolation',
                                  (event) => window.cspViolations.push(event.violatedDirective));
    });
    await page.goto(address || 'file://' + path.join(site, 'index.html'));
    await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
}

// The bytes the page downloads when selector is clicked, as the browser saves them.
async function downloadOf(selector) {
    const folder = fs.mkdtempSync(path.join(scratch, 'download-'));
    await downloads.send('Browser.setDownloadBehavior',
                         { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
    let name = '';
    const began = (event) => { name = event.suggestedFilename; };
    downloads.on('Browser.downloadWillBegin', began);
    const done = new Promise((resolve, reject) => {
        const progress = (event) => {
            if (event.state === 'completed' || event.state === 'canceled') {
                downloads.off('Browser.downloadProgress', progress);
                event.state === 'completed' ? resolve() : reject(new Error('download canceled'));
            }
        };
        downloads.on('Browser.downloadProgress', progress);
    });
    await page.click(selector);
    let timer;
    const late = new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Error(`no download from ${selector}`)), 15000);
    });
    try {
        await Promise.race([done, late]);
    } finally {
        clearTimeout(timer);
    }
    downloads.off('Browser.downloadWillBegin', began);
    return { name, bytes: fs.readFileSync(path.join(folder, name)) };
}

async function openFile(file) {
    const input = await page.$('#LoadBtn');
    await input.uploadFile(file);
    await page.waitForFunction((name) => document.getElementById('LFileName').textContent === name ||
                                         document.getElementById('Message').textContent !== '',
                               {}, path.basename(file));
}

// The listing's lines, with the no-break blanks the list box shows them with read as blanks.
function listing() {
    return page.$$eval('#ListBox1 option', (options) =>
        options.map((option) => option.textContent.replace(/\u00a0/g, ' ')));
}

function selected() {
    return page.$eval('#ListBox1', (list) => list.selectedIndex);
}

async function clickLine(index) {
    await page.$eval('#ListBox1', (list, at) => {
        list.selectedIndex = at;
        list.dispatchEvent(new Event('change'));
    }, index);
}

// Lines of a file as the page shows them: one character per byte.
function fileLines(file) {
    const text = fs.readFileSync(file).toString('latin1');
    return text.split(/\r\n|\r|\n/).filter((line, i, all) => i < all.length - 1 || line !== '');
}

function exampleFiles() {
    return fs.readdirSync(examples).filter((name) => name.endsWith('.qeb')).sort()
        .map((name) => path.join(examples, name));
}

function writeFixture(name, lines) {
    const file = path.join(scratch, name);
    fs.writeFileSync(file, Buffer.from(lines.map((line) => line + '\r\n').join(''), 'latin1'));
    return file;
}

before(async () => {
    for (const [what, value] of [['QEB_WEB_SITE', site], ['QEB_TOOL', qeb], ['QEB_EXAMPLES', examples],
                                 ['QEB_CHROMIUM', chromium]])
        assert.ok(value, `${what} is not set (run through web/tests/run.sh)`);
    browser = await puppeteer.launch({ executablePath: chromium, args: browserFlags(),
                                       headless: true, pipe: true });
    downloads = await browser.target().createCDPSession();
});

after(async () => {
    if (browser)
        await browser.close();
    fs.rmSync(scratch, { recursive: true, force: true });
});

// Serves the built files as a plain static web server does.
function staticServer() {
    const types = { '.svg': 'image/svg+xml', '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
    const server = http.createServer((request, response) => {
        const name = path.basename(new URL(request.url, 'http://localhost').pathname) || 'index.html';
        const file = path.join(site, name);
        if (!fs.existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
        response.end(fs.readFileSync(file));
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

describe('the page from a file', () => {
    it('loads under its own Content-Security-Policy, which allows no eval', async () => {
        await freshPage();
        assert.deepEqual(await page.evaluate(() => window.cspViolations), []);
        assert.deepEqual(pageFaults, []);
        const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]',
                                        (meta) => meta.content);
        assert.doesNotMatch(policy, /'unsafe-eval'|'unsafe-inline'/);
        // The policy is in force: a script of the page's own text is refused.
        const ran = await page.evaluate(() => {
            const script = document.createElement('script');
            script.textContent = 'window.inlineRan = true';
            document.head.appendChild(script);
            return window.inlineRan === true;
        });
        assert.equal(ran, false);
        assert.deepEqual(await page.evaluate(() => window.cspViolations), ['script-src-elem']);
        // The controls are named for the accessibility tree by their labels.
        const names = await page.$$eval('label[for]', (labels) => labels.map((label) =>
            [label.htmlFor, label.textContent]));
        assert.deepEqual(names, [['LoadBtn', 'Open programm'], ['ListBox1', 'Program listing'],
                                 ['CommandBox', 'Command'], ['ValueBox', 'Value']]);
    });

    it('works the same from a web server', async () => {
        const server = await staticServer();
        try {
            await freshPage(`http://127.0.0.1:${server.address().port}/`);
            assert.deepEqual(await page.evaluate(() => window.cspViolations), []);
            assert.deepEqual(pageFaults, []);
            assert.deepEqual(await listing(), fileLines(path.join(examples, 'blink.qeb')));
        } finally {
            await page.close();
            page = undefined;
            server.close();
        }
    });
});

describe('the line editor', () => {
    it('composes the blink example by clicks and saves it byte for byte', async () => {
        await freshPage();
        while ((await listing()).length > 0) {
            await clickLine(0);
            await page.click('#RemoveBtn');
        }
        assert.equal(await selected(), -1);
        assert.equal(await page.$eval('#RemoveBtn', (button) => button.disabled), true);

        // Add appends the END line; the editor then writes each line over it. Port values
        // go through the bit boxes, the others through the value selector.
        const steps = [
            { command: '0', bits: ['#CB1', '#CB2'] },
            { command: '1', value: '8' },
            { command: '0', bits: ['#CB3', '#CB4'] },
            { command: '1', value: '8' },
            { command: '2', value: '4' },
        ];
        for (const step of steps) {
            await page.select('#CommandBox', step.command);
            await page.click('#AddBtn');
            await page.select('#CommandBox', step.command);
            if (step.bits) {
                for (const box of step.bits)
                    await page.click(box);
            } else {
                await page.select('#ValueBox', step.value);
            }
            await page.click('#ReplaceBtn');
        }
        const blink = path.join(examples, 'blink.qeb');
        assert.deepEqual(await listing(), fileLines(blink));
        const saved = await downloadOf('#SaveBtn');
        assert.equal(saved.name, 'program.qeb');
        assert.deepEqual(saved.bytes, fs.readFileSync(blink));
    });

    it('moves, removes and writes pending edits as the desktop does', async () => {
        await freshPage();
        const cases = [
            { name: 'Up moves the line and the selection', select: 2, click: '#UpBtn',
              lines: ['00  13  Port 3', '01  1c  Port 12', '02  28  Wait 500 ms', '03  28  Wait 500 ms',
                      '04  34  Jump -4'], selected: 1 },
            { name: 'Down on the last line does nothing', select: 4, click: '#DownBtn',
              lines: ['00  13  Port 3', '01  28  Wait 500 ms', '02  1c  Port 12', '03  28  Wait 500 ms',
                      '04  34  Jump -4'], selected: 4 },
            { name: 'Remove of the last line selects the one above', select: 4, click: '#RemoveBtn',
              lines: ['00  13  Port 3', '01  28  Wait 500 ms', '02  1c  Port 12', '03  28  Wait 500 ms'],
              selected: 3 },
            { name: 'Add after a middle line inserts the editor\'s line', select: 0, click: '#AddBtn',
              lines: ['00  13  Port 3', '01  13  Port 3', '02  28  Wait 500 ms', '03  1c  Port 12',
                      '04  28  Wait 500 ms', '05  34  Jump -4'], selected: 1 },
        ];
        for (const c of cases) {
            await freshPage();
            await clickLine(c.select);
            await page.click(c.click);
            assert.deepEqual(await listing(), c.lines, c.name);
            assert.equal(await selected(), c.selected, c.name);
            assert.equal(await page.$eval('#LRowInfo', (label) => label.textContent !== ''), true, c.name);
        }

        // A changed value is written to its line when another line is chosen.
        await freshPage();
        await clickLine(1);
        assert.equal(await page.$eval('#ReplaceBtn', (button) => button.disabled), true);
        await page.select('#ValueBox', '9');
        assert.equal(await page.$eval('#ReplaceBtn', (button) => button.disabled), false);
        await clickLine(3);
        assert.deepEqual((await listing()).slice(0, 2), ['00  13  Port 3', '01  29  Wait 1 s']);
        assert.equal(await page.$eval('#ValueBox', (box) => box.value), '8');
    });

    it('offers no Add on a full listing', async () => {
        await freshPage();
        const lines = [];
        for (let i = 0; i < 128; ++i)
            lines.push(`${i.toString(16).toUpperCase().padStart(2, '0')}  28  Wait 500 ms`);
        await openFile(writeFixture('full.qeb', lines));
        await clickLine(5);
        assert.equal(await page.$eval('#AddBtn', (button) => button.disabled), true);
        await page.click('#RemoveBtn');
        assert.equal(await page.$eval('#AddBtn', (button) => button.disabled), false);
    });
});

describe('program files', () => {
    it('opens every example and saves it and its push list as the tool does', async () => {
        for (const file of exampleFiles()) {
            // Chromium lets one tab download only so many files in a row.
            await freshPage();
            await openFile(file);
            const name = path.basename(file);
            assert.deepEqual(await listing(), fileLines(file), name);
            assert.equal(await selected(), -1, name);

            const shown = await page.$eval('#PushListView', (view) => view.textContent);
            const printed = execFileSync(qeb, ['pushlist', file]).toString('latin1');
            assert.equal(shown + '\n', printed, name);
            const listFile = path.join(scratch, 'pushlist.txt');
            execFileSync(qeb, ['pushlist', file, '-o', listFile]);
            const list = await downloadOf('#PushListSaveBtn');
            assert.equal(list.name, name.replace(/\.qeb$/, '.txt'));
            assert.deepEqual(list.bytes, fs.readFileSync(listFile), name);

            const saved = await downloadOf('#SaveBtn');
            assert.equal(saved.name, name);
            assert.deepEqual(saved.bytes, fs.readFileSync(file), name);
        }
        assert.deepEqual(pageFaults, []);
    });

    it('keeps bytes beyond ASCII and ends lines with CR LF whatever the file had', async () => {
        await freshPage();
        const file = path.join(scratch, 'mixed.qeb');
        fs.writeFileSync(file, Buffer.from('00  13  Port 3 \xe4\xb5\r01  28  Wait 500 ms\n02  34  Jump -4', 'latin1'));
        await openFile(file);
        assert.deepEqual(await listing(), ['00  13  Port 3 \xe4\xb5', '01  28  Wait 500 ms', '02  34  Jump -4']);
        const saved = await downloadOf('#SaveBtn');
        assert.deepEqual(saved.bytes,
                         Buffer.from('00  13  Port 3 \xe4\xb5\r\n01  28  Wait 500 ms\r\n02  34  Jump -4\r\n', 'latin1'));
    });

    it('refuses a file above 16 MiB and keeps the listing', async () => {
        await freshPage();
        const before = await listing();
        const file = path.join(scratch, 'huge.qeb');
        fs.writeFileSync(file, Buffer.alloc(16 * 1024 * 1024 + 1, 0x41));
        await openFile(file);
        assert.equal(await page.$eval('#Message', (message) => message.textContent),
                     'Cannot open file "huge.qeb". The file is larger than 16 MiB');
        assert.deepEqual(await listing(), before);
        fs.rmSync(file);
    });
});

describe('the check', () => {
    it('lists what the tool finds and marks those lines', async () => {
        await freshPage();
        const file = writeFixture('faulty.qeb', ['00  13  Port 3', '01  2g  Wait', '02  94  Jump 4',
                                                 '03  28  Wait 500 ms']);
        await openFile(file);
        const found = await page.$$eval('#Findings li', (items) => items.map((item) =>
            [Number(item.dataset.line), item.textContent]));
        const tool = spawnSync(qeb, ['check', file]);
        assert.equal(tool.status, 1);
        // The tool names the file's line (from 1) and the address the listing shows.
        const expected = tool.stdout.toString('utf8').trim().split('\n').map((line) => {
            const [, number, address, message] = /^.*:(\d+): address ([0-9A-F]{2}): (.*)$/.exec(line);
            return [Number(number) - 1, `Address ${address}: ${message}`];
        });
        assert.equal(found.length, 2);
        // The tool ends its messages with a full stop, as an error box does.
        const stopped = (text) => text.replace(/\.?$/, '.');
        assert.deepEqual(found.map(([line, text]) => [line, stopped(text)]),
                         expected.map(([line, text]) => [line, stopped(text)]));
        const marked = await page.$$eval('#ListBox1 option', (options) =>
            options.map((option, i) => option.classList.contains('finding') ? i : -1).filter((i) => i >= 0));
        assert.deepEqual(marked, [1, 2]);

        // A finding takes the user to its line.
        await page.click('#Findings li:nth-child(2)');
        assert.equal(await selected(), 2);
        // The push list stops at the line that does not decode and says why.
        const shown = await page.$eval('#PushListView', (view) => view.textContent);
        assert.match(shown, /'g' is not a valid integer value$/);
    });
});

describe('the simulator', () => {
    it('steps with Next as the tool runs, lamps and variables alike', async () => {
        const cases = [
            { file: path.join(examples, 'blink.qeb'), steps: 7 },
            { file: path.join(examples, 'counter.qeb'), steps: 40 },
            { file: path.join(examples, 'blink_four_times.qeb'), steps: 60 },
        ];
        for (const c of cases) {
            await freshPage();
            await openFile(c.file);
            const name = path.basename(c.file);
            // step, line, A B C D, lamps Out3..Out0, PWM level; the waits so far left aside.
            const tool = spawnSync(qeb, ['sim', c.file, '--max-steps', String(c.steps)]);
            const rows = tool.stdout.toString('latin1').trim().split('\n')
                .filter((row) => /^\d+\t/.test(row)).map((row) => row.split('\t').slice(0, 8).join('\t'));
            assert.ok(rows.length > 0, name);
            await page.click('#SimBtn');
            const shown = [];
            while (!(await page.$eval('#NextBtn', (button) => button.disabled)) && shown.length < c.steps) {
                await page.click('#NextBtn');
                shown.push(await page.evaluate((step) => {
                    const text = (id) => document.getElementById(id).textContent;
                    const line = text('SimLine').slice(0, 2).toLowerCase();
                    const lamps = [3, 2, 1, 0].map((k) =>
                        document.getElementById('Out' + k).classList.contains('on') ? '1' : '0').join('');
                    return [step, line, text('LVarA'), text('LVarB'), text('LVarC'), text('LVarD'), lamps,
                            text('LPWM')].join('\t');
                }, shown.length + 1));
            }
            assert.deepEqual(shown, rows.map((row) => row.replace(/^(\d+\t)(..)/, (all, step, line) =>
                step + line.toLowerCase())), name);
        }
        assert.deepEqual(pageFaults, []);
    });
});
