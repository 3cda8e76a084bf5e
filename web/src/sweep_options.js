// hairpin-sweep's options as the page's form shows them: one row per
// option of the command line (src/sweep/cli/options.cpp), in the order of
// its --help. A new option is one row here.
//
// Row fields:
//   name      the long option without its dashes ("velocity-factor"): the key
//             of the run's JSON options and the form field's name
//   label     what the form calls it
//   kind      'text' (a value as the command line's text), 'choice' (one of
//             `choices`, '' for the program's default), 'flag' (a check
//             box: the option alone), 'file' (a second file the user
//             chooses; the run gets it beside the sweep, its value is its
//             name there), 'output' (a file the run writes and the page
//             offers as a download: `suffix` is its file's ending)
//   group     the form's part: 'design', 'hairpin', 'trim', 'through',
//             'report', 'outputs'
//   needs     options the row needs filled in (the program refuses it
//             without them, and so does the form: check())
//   example   the placeholder: the form of a value, never a default the
//             run would take
//   help      one line under the field
//   required  the run needs it
//   on        an output's box ticked when the form opens (true, or
//             'needs': ticked while the options it needs are filled in,
//             until the user ticks or unticks it)
//
// Examples:
//   {name: 'frequency', kind: 'text'} filled with "14.2" -> {"frequency": "14.2"}
//   {name: 'quiet', kind: 'flag'} ticked                -> {"quiet": true}
//   {name: 'csv', kind: 'output', suffix: '.csv'} with input "a.s1p" -> {"csv": "a-hairpin.csv"}
//   {name: 'nec', needs: ['wire', 'spacing']} ticked, wire empty -> check(): "... needs Wire diameter ..."
//   check({frequency: ''})  -> [{name: 'frequency', message: 'Design frequency (MHz) is required.'}]
//   formWords('--wire needs --spacing') -> '"Wire diameter" needs "Spacing, centre to centre"'
//   {name: 'after', kind: 'file'}: "b.s1p" beside "a.s1p" -> {"after": "b.s1p"};
//                                  "a.s1p" beside "a.s1p" -> {"after": "after-a.s1p"}
const rows = [
    { name: 'frequency', label: 'Design frequency (MHz)', kind: 'text', group: 'design', required: true,
      example: '14.2', help: 'The frequency the hairpin is designed for.', inputmode: 'decimal' },
    { name: 'line', label: 'Feed line (ohms)', kind: 'text', group: 'design',
      example: '50', help: 'Feed line impedance; 50 when empty.', inputmode: 'decimal' },
    { name: 'wire', label: 'Wire diameter', kind: 'text', group: 'hairpin',
      example: '2mm', help: 'With its unit: mm, cm, m or in. Give wire and spacing, or neither.' },
    { name: 'spacing', label: 'Spacing, centre to centre', kind: 'text', group: 'hairpin',
      example: '25mm', help: 'With its unit. Larger than the wire.' },
    { name: 'velocity-factor', label: 'Velocity factor of the hairpin', kind: 'text', group: 'hairpin',
      example: '0.95', help: '0 < VF <= 1; 1 when empty. Needs wire and spacing.', inputmode: 'decimal', needs: ['wire', 'spacing'] },
    { name: 'model', label: 'Hairpin across frequency', kind: 'choice', group: 'hairpin',
      choices: ['coupled', 'loop', 'stub', 'inductor'],
      help: 'coupled: the loop as built and its coupling with the element at the feed gap (default with wire and spacing); loop: the loop alone; stub: the ideal line; inductor.' },
    { name: 'gap', label: 'Feed gap', kind: 'text', group: 'hairpin',
      example: '25mm', help: 'Between the element\'s terminals, with its unit; the spacing when empty.', needs: ['wire', 'spacing'] },
    { name: 'element-diameter', label: 'Element diameter at the feed', kind: 'text', group: 'trim',
      example: '25mm', help: 'With its unit, for the trim from one sweep; wavelength / 800 when empty.', needs: ['wire', 'spacing'] },
    { name: 'limit', label: 'SWR bound of the band', kind: 'text', group: 'report',
      example: '2', help: 'The bandwidth is reported for SWR up to this (and 1.5); 2 when empty.', inputmode: 'decimal' },
    { name: 'smooth', label: 'Smooth Ra and Xa at F over (points)', kind: 'text', group: 'design',
      example: '21', help: 'A least-squares parabola through this many points nearest F (5 to 201), for a noisy or coarse sweep; between the two points around F when empty.', inputmode: 'numeric' },
    { name: 'through', label: 'Measured through feed line of', kind: 'text', group: 'through',
      example: '12.5m', help: 'Length with its unit, when the sweep was taken at the shack end.' },
    { name: 'through-vf', label: 'Its velocity factor', kind: 'text', group: 'through',
      example: '0.66', help: '0.66 when empty.', inputmode: 'decimal', needs: ['through'] },
    { name: 'through-z0', label: 'Its impedance (ohms)', kind: 'text', group: 'through',
      example: '50', help: 'The feed line impedance when empty.', inputmode: 'decimal', needs: ['through'] },
    { name: 'through-loss', label: 'Its matched loss (dB)', kind: 'text', group: 'through',
      example: '0.4', help: 'At the design frequency; 0 when empty.', inputmode: 'decimal', needs: ['through'] },
    { name: 'element-length', label: 'Element length, tip to tip', kind: 'text', group: 'trim',
      example: '10.2m', help: 'When the sweep was taken, with its unit: the trim is then also a length.' },
    { name: 'after', label: 'Second sweep, after changing the element', kind: 'file', group: 'trim',
      help: 'The trim from the change between the two sweeps. Needs the change below.', needs: ['changed-by'] },
    { name: 'changed-by', label: 'The element changed by', kind: 'text', group: 'trim',
      example: '-50mm', help: 'Between the two sweeps, signed, with its unit: -50mm is 50 mm shorter.', needs: ['after'] },
    { name: 'with-hairpin', label: 'Sweep with the hairpin fitted', kind: 'file', group: 'trim',
      help: 'After the element was cut as listed, legs as below: where to put the bar. Needs the legs below.', needs: ['leg'] },
    { name: 'leg', label: 'Its legs, feed point to the bar', kind: 'text', group: 'trim',
      example: '640mm', help: 'The legs when that sweep was taken, with its unit.', needs: ['wire', 'with-hairpin'] },
    { name: 'band', label: 'Window', kind: 'text', group: 'report',
      example: '14-14.35', help: 'LOW-HIGH in MHz, or all; F +- 5 % when empty.' },
    { name: 'source', label: 'NEC-2 source (TAG:SEG)', kind: 'text', group: 'design',
      example: '1:11', help: 'For NEC-2 output with several sources: the one to read.' },
    { name: 'quiet', label: 'Leave the table of points out of the report', kind: 'flag', group: 'report' },
    { name: 'csv', label: 'CSV', kind: 'output', group: 'outputs', suffix: '.csv', type: 'text/csv', on: true },
    { name: 'json', label: 'JSON', kind: 'output', group: 'outputs', suffix: '.json', type: 'application/json', on: true },
    { name: 's1p', label: 'Touchstone (matched)', kind: 'output', group: 'outputs', suffix: '.s1p', type: 'text/plain', on: true },
    { name: 'svg', label: 'SVG chart', kind: 'output', group: 'outputs', suffix: '.svg', type: 'image/svg+xml', on: true },
    { name: 'nec', label: 'NEC-2 cards of the hairpin', kind: 'output', group: 'outputs', suffix: '.nec',
      type: 'text/plain', needs: ['wire', 'spacing'], on: 'needs' },
];

const groups = [
    { name: 'design', title: 'Design' },
    { name: 'hairpin', title: 'Hairpin' },
    { name: 'report', title: 'Report' },
    { name: 'trim', title: 'The element\'s trim as a length' },
    { name: 'through', title: 'Sweep taken through a feed line' },
    { name: 'outputs', title: 'Files to make' },
];

// The name an output file gets from the sweep's file name.
function outputName(inputName, row) {
    const stem = inputName.replace(/\.[^.\/]*$/, '') || 'sweep';
    return `${stem}-hairpin${row.suffix}`;
}

const filled = (values, name) => typeof values[name] === 'string' && values[name].trim() !== '';

// The name a second file gets beside the sweep: its own, unless the
// sweep or an output has that name.
function fileName(inputName, chosenName) {
    const taken = new Set([inputName, ...rows.filter((r) => r.kind === 'output').map((r) => outputName(inputName, r))]);
    let name = chosenName;
    while (taken.has(name)) name = `after-${name}`;
    return name;
}

const needsFilled = (row, values) => (row.needs || []).every((name) => filled(values, name));

// An output is made when its box is ticked; a form that has not said
// (values without the output's name) takes the row's `on`.
function outputWanted(row, values) {
    if (typeof values[row.name] === 'boolean') return values[row.name];
    return row.on === 'needs' ? needsFilled(row, values) : !!row.on;
}

const byName = new Map(rows.map((row) => [row.name, row]));
const quoted = (name) => `"${byName.get(name).label}"`;

// What the form refuses before a run, in its own words: a required field
// left empty, a row ticked or filled without the options it needs (the
// command line refuses the same). [{name, message}], empty when all is
// well.
function check(values) {
    const problems = [];
    for (const row of rows) {
        if (row.required && !filled(values, row.name)) {
            problems.push({ name: row.name, message: `${row.label} is required.` });
        }
        const given = row.kind === 'output' ? outputWanted(row, values) : filled(values, row.name) || values[row.name] === true;
        const missing = (row.needs || []).filter((name) => !filled(values, name));
        if (given && missing.length > 0) {
            problems.push({ name: row.name,
                            message: `${quoted(row.name)} needs ${missing.map(quoted).join(' and ')}: fill ${missing.length > 1 ? 'them' : 'it'} in, or ${row.kind === 'output' || row.kind === 'flag' ? 'untick it' : 'leave it empty'}.` });
        }
    }
    return problems;
}

// The program's message with each option named as the form names it.
function formWords(text) {
    return text.replace(/--([a-z0-9-]+)/g, (whole, name) => (byName.has(name) ? quoted(name) : whole));
}

// The run's options from the form's values ({name: text or boolean};
// for a file row the chosen file's own name): empty texts are left
// out, as an option not given.
function runOptions(inputName, values) {
    const options = { input: inputName };
    for (const row of rows) {
        if (row.kind === 'output') {
            if (outputWanted(row, values)) options[row.name] = outputName(inputName, row);
        } else if (row.kind === 'flag') {
            if (values[row.name]) options[row.name] = true;
        } else if (row.kind === 'file') {
            if (filled(values, row.name)) options[row.name] = fileName(inputName, values[row.name]);
        } else if (filled(values, row.name)) {
            options[row.name] = values[row.name].trim();
        }
    }
    return options;
}

// The same options as the command line's words (for the native program
// and for a module that takes its command line).
function commandLine(options) {
    const words = [options.input];
    for (const row of rows) {
        if (!(row.name in options)) continue;
        if (row.kind === 'flag') words.push(`--${row.name}`);
        else words.push(`--${row.name}`, options[row.name]);
    }
    return words;
}

// The module's own command line (src/sweep/cli/web_main.cpp): the
// options as one JSON object, then the sweep's path.
function moduleArguments(options) {
    const { input, ...rest } = options;
    return ['hairpin-sweep', JSON.stringify(rest), input];
}

export { rows, groups, outputName, fileName, runOptions, commandLine, moduleArguments, check, formWords };
