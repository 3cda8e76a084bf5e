// The page's form rows (web/src/sweep_options.js) against hairpin-sweep's
// table of options, as the program prints it (tests/sweep/option_list.cpp):
// the same options, each as a field of the kind its value takes, required
// where the program requires it, with the same choices, and refused by the
// form without the options the program refuses it without.
//
//   node tests/web/form_rows_check.mjs build/tests/sweep/sweep_option_list
//     -> "22 options: the form and the table agree", status 0; otherwise one
//        line per difference ("through-vf: needs [] in the form, [through] in
//        the table"), status 1
import { execFileSync } from 'node:child_process';
import { rows, formWords } from '../../web/src/sweep_options.js';

const table = JSON.parse(execFileSync(process.argv[2], { encoding: 'utf8' }));

// The form's kind of field for a row of the table.
function fieldKind(option) {
    if (option.output) return 'output';
    if (option.kind === 'flag' || option.kind === 'choice') return option.kind;
    if (option.kind === 'path') return 'file';
    return 'text';
}

const sorted = (list) => [...(list ?? [])].sort().join(', ');
const problems = [];
const form = new Map(rows.map((row) => [row.name, row]));
for (const option of table) {
    const row = form.get(option.name);
    if (!row) {
        problems.push(`${option.name}: in the table, not in the form`);
        continue;
    }
    form.delete(option.name);
    const checks = [
        ['kind', row.kind, fieldKind(option)],
        ['required', Boolean(row.required), option.required],
        ['choices', sorted(row.choices), sorted(option.choices)],
        ['needs', sorted(row.needs), sorted(option.needs)],
    ];
    for (const [what, inForm, inTable] of checks) {
        if (inForm !== inTable) problems.push(`${option.name}: ${what} [${inForm}] in the form, [${inTable}] in the table`);
    }
    // The program's message for a required option left out, in the form's
    // words: the label once, its unit not said twice.
    if (option.required) {
        const message = `--${option.name}${option.unit ? ` (${option.unit})` : ''} is required`;
        const said = formWords(message);
        const unitTwice = option.unit && said.split(option.unit).length > 2;
        if (!said.startsWith(`"${row.label}"`) || unitTwice) {
            problems.push(`${option.name}: the program's "${message}" reads "${said}" on the page`);
        }
    }
}
for (const name of form.keys()) problems.push(`${name}: in the form, not in the table`);

if (problems.length) {
    for (const problem of problems) console.log(`FAIL: ${problem}`);
    process.exit(1);
}
console.log(`${table.length} options: the form and the table agree`);
