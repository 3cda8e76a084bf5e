// What a run of hairpin-sweep shows: the answer first (answer.js), the
// warnings whole, the chart (two pictures stacked on a narrow screen), the
// downloads, and the report folded away on a phone. A report of more than
// REPORT_LINES lines is shown in part (its first and last lines and a
// note); the whole is among the downloads.
//
// Contract:
//   const view = new ResultView(document);
//   await view.show({options, values, result, command})   fills #sweep-results
//
// Examples:
//   status 0 with JSON -> "Done: ..." and the answer panel, brought into view
//   a phone -> the chart as three pictures: the SWR chart, its legend, the Smith chart
//   status 1 with JSON holding "unmatched" -> "No hairpin can match", why and what would, the antenna's chart
//   status 2 -> the form's words ('"Wire diameter" needs ...'), the program's text under "Details"
//   a 2,000,000-line report -> its first 200 and last 50 lines and "1,998,950 lines not shown ..."
import * as Options from './sweep_options.js';
import { answerLines, jsonHead, unitOf, POINTS_START } from './answer.js';

const REPORT_LINES = 5000;
const HEAD_LINES = 200;
const TAIL_LINES = 50;
// hairpin-sweep's chart is 1000 wide; its legend below the SWR chart grows
// with the curves shown, so the chart's height varies; a subtitle of more
// than one line moves both charts down by the svg's data-top.
const CHART_WIDTH = 1000;
const LEGEND_TOP = 445;
// The title and subtitle (a line of 18 and lines of 12 at x 30, above
// HEADER_BOTTOM + top) run the chart's whole width: on a phone they are
// shown as the page's own text above the pieces, and the SWR piece starts
// below them.
const HEADER_BOTTOM = 58;
// The SWR piece runs from 14 (the rotated axis title "SWR" at 24) to 614,
// past the last frequency label centred on the plot's right edge (590) and
// short of the Smith chart (625): 600 wide, as it was. The legend
// piece is as wide as the legend's own box (at least 270).
const chartPieces = (height, top = 0, legendWidth = 260) => [
    { name: 'swr', box: [14, HEADER_BOTTOM + top, 600, LEGEND_TOP - HEADER_BOTTOM], alt: 'SWR against frequency of this run' },
    { name: 'legend', box: [60, LEGEND_TOP + top, Math.max(270, legendWidth + 20), height - LEGEND_TOP - top], alt: 'The legend of the SWR chart' },
    { name: 'smith', box: [625, 55 + top, 375, 395], alt: 'The Smith chart of this run' },
];
// The chart's title and subtitle lines, as the program wrote them: the
// texts at x 30 above `bottom`.
//   chartHeader('<text x="30.00" y="32.00" ...>Hairpin match at 14.2 MHz...</text>...', 58)
//     -> ['Hairpin match at 14.2 MHz...', 'example.s1p · line 50 Ω · ...']
function chartHeader(svgText, bottom) {
    const head = new DOMParser().parseFromString(svgText.slice(0, svgText.indexOf('<clipPath')) + '</svg>', 'image/svg+xml');
    return [...head.querySelectorAll('text')]
        .filter((t) => t.getAttribute('x') === '30.00' && Number(t.getAttribute('y')) < bottom)
        .map((t) => t.textContent);
}
const narrow = () => window.matchMedia('(max-width: 600px)').matches;

function element(tag, properties = {}, ...children) {
    const made = Object.assign(document.createElement(tag), properties);
    made.append(...children);
    return made;
}

export class ResultView {
    constructor() {
        this.results = document.getElementById('sweep-results');
        this.urls = [];
    }

    clear() {
        for (const url of this.urls) URL.revokeObjectURL(url);
        this.urls = [];
    }

    url(blob, type) {
        const url = URL.createObjectURL(type ? new Blob([blob], { type }) : blob);
        this.urls.push(url);
        return url;
    }

    async show({ options, values, result }) {
        this.clear();
        this.results.hidden = false;
        const status = document.getElementById('sweep-status');
        const json = options.json && result.files[options.json] ? await this.jsonOf(result.files[options.json]) : null;
        // No hairpin can match: status 1, and the antenna's own outputs.
        const unmatched = result.status === 1 && json && json.unmatched;
        status.textContent = result.status === 0 ? 'Done: the answer is below.' : result.status === null ? 'The run stopped.'
            : `hairpin-sweep ended with status ${result.status}` +
              (unmatched ? ' (no hairpin can match this antenna: its own curves are below).'
                  : result.status === 1 ? ' (bad data, or an output it could not write).' : result.status === 2 ? ' (the form\'s values).' : '.');
        this.showErrors(result, json);
        const elementUnit = unitOf(values['element-length']);
        this.showAnswer(json, unitOf(values.wire) || elementUnit || 'mm', elementUnit || 'm');
        await this.showChart(options.svg && result.files[options.svg]);
        this.showDownloads(options, result);
        await this.showReport(options, result.report);
        const heading = document.getElementById(json ? 'answer-heading' : 'sweep-status');
        heading.scrollIntoView({ block: 'start' });
    }

    // Standard error: on a usage error the program's message in the form's
    // words, its own text under "Details"; after a run whose warnings the
    // answer shows, folded under "Details"; otherwise as written, wrapped.
    showErrors(result, json) {
        const errors = document.getElementById('sweep-errors');
        errors.replaceChildren();
        errors.hidden = result.stderr === '';
        if (result.stderr === '') return;
        if (result.status === 2) {
            const message = result.stderr.replace(/^hairpin-sweep: /gm, '').trim();
            errors.append(element('p', { className: 'problem', textContent: Options.formWords(message) }),
                          element('details', {}, element('summary', { textContent: 'Details: the command line\'s words' }),
                                  element('pre', { id: 'sweep-stderr', className: 'errors', textContent: result.stderr })));
        } else if (result.status === 0 && json) {
            errors.append(element('details', {}, element('summary', { textContent: 'Details: the program\'s messages' }),
                                  element('pre', { id: 'sweep-stderr', className: 'errors', textContent: result.stderr })));
        } else {
            errors.append(element('pre', { id: 'sweep-stderr', className: 'errors', textContent: result.stderr }));
        }
    }

    async jsonOf(blob) {
        try {
            // The points come last: the head of the file holds the rest.
            for (let size = 1 << 16; ; size *= 4) {
                const head = await blob.slice(0, size).text();
                if (head.includes(POINTS_START) || size >= blob.size) return jsonHead(head);
            }
        } catch {
            return null;
        }
    }

    showAnswer(json, unit, elementUnit) {
        const panel = document.getElementById('sweep-answer');
        panel.replaceChildren();
        panel.hidden = !json;
        if (!json) return;
        panel.append(element('h2', { id: 'answer-heading', tabIndex: -1, textContent: json.unmatched ? 'No hairpin can match' : 'What to build' }));
        const list = element('dl', { className: 'answer' });
        for (const { label, value } of answerLines(json, unit, elementUnit)) list.append(element('dt', { textContent: label }), element('dd', { textContent: value }));
        panel.append(list);
        if (json.warnings && json.warnings.length > 0) {
            panel.append(element('ul', { className: 'warnings' }, ...json.warnings.map((w) => element('li', { textContent: w }))));
        }
    }

    // The chart fits the page. On a narrow screen it is shown in three
    // pieces stacked, each as wide as the screen allows: the SWR chart, its
    // legend (larger) and the Smith chart (chartPieces: their places in
    // hairpin-sweep's chart). A tap opens the whole chart on
    // its own, where it can be zoomed.
    async showChart(svg) {
        const picture = document.getElementById('sweep-picture');
        picture.replaceChildren();
        if (!svg) return;
        const url = this.url(svg, 'image/svg+xml');
        const whole = element('a', { href: url, target: '_blank', rel: 'noopener', title: 'The chart on its own' });
        const head = await svg.slice(0, 2000).text();
        const size = /<svg[^>]*\swidth="([\d.]+)"[^>]*\sheight="([\d.]+)"/.exec(head);
        const shift = /<svg[^>]*\sdata-top="([\d.]+)"/.exec(head);
        const top = shift ? Number(shift[1]) : 0;
        if (narrow() && size && Number(size[1]) === CHART_WIDTH && Number(size[2]) > LEGEND_TOP + top + 20) {
            const wholeText = await svg.text();
            const legend = /<g id="swr-legend">\s*<rect x="[\d.]+" y="[\d.]+" width="([\d.]+)"/.exec(wholeText);
            const [title, ...subtitle] = chartHeader(wholeText, HEADER_BOTTOM + top);
            if (title) {
                picture.append(element('p', { className: 'chart-title', textContent: title }),
                               element('p', { className: 'chart-subtitle', textContent: subtitle.join('\n') }));
            }
            for (const { box, alt, name } of chartPieces(Number(size[2]), top, legend ? Number(legend[1]) : undefined)) {
                const piece = element('img', { src: `${url}#svgView(viewBox(${box.join(',')}))`, alt, className: `piece ${name}` });
                piece.style.aspectRatio = `${box[2]} / ${box[3]}`;
                whole.append(piece);
            }
        } else {
            whole.append(element('img', { src: url, alt: 'SWR against frequency and the Smith chart of this run' }));
        }
        picture.append(whole);
    }

    showDownloads(options, result) {
        const downloads = document.getElementById('sweep-downloads');
        downloads.replaceChildren();
        const link = (blob, type, name, text) => {
            downloads.append(element('li', {}, element('a', { href: this.url(blob, type), download: name, textContent: text })));
        };
        for (const row of Options.rows.filter((r) => r.kind === 'output')) {
            const name = options[row.name];
            if (result.files[name]) link(result.files[name], row.type, name, `${row.label}: ${name}`);
        }
        if (result.report && result.report.blob.size > 0) {
            const name = Options.outputName(options.input, { suffix: '-report.txt' });
            link(result.report.blob, 'text/plain', name, `The report: ${name}`);
        }
    }

    async showReport(options, report) {
        const fold = document.getElementById('sweep-report');
        const pre = document.getElementById('sweep-stdout');
        const note = document.getElementById('sweep-report-note');
        fold.hidden = !report || report.blob.size === 0;
        note.hidden = true;
        if (fold.hidden) { pre.textContent = ''; return; }
        fold.open = !narrow();
        document.getElementById('sweep-report-summary').textContent = `The report (${report.lines.toLocaleString('en')} lines)`;
        if (report.text !== null && report.lines <= REPORT_LINES) {
            pre.textContent = report.text;
            return;
        }
        const head = (await report.blob.slice(0, 400 * HEAD_LINES).text()).split('\n').slice(0, HEAD_LINES);
        const tail = (await report.blob.slice(Math.max(0, report.blob.size - 400 * TAIL_LINES)).text()).split('\n').slice(-TAIL_LINES - 1);
        const hidden = report.lines - HEAD_LINES - TAIL_LINES;
        pre.textContent = `${head.join('\n')}\n`;
        note.hidden = false;
        note.textContent = `${hidden.toLocaleString('en')} lines not shown here: the whole report is among the downloads above.`;
        pre.append(element('span', { className: 'skipped', textContent: `[... ${hidden.toLocaleString('en')} lines ...]\n` }), tail.join('\n'));
    }
}
