// The answer first: what a builder cuts and expects, above the chart, in
// large type, from the run's JSON as the program wrote it (nothing
// recomputed here: lengths are only shown in the unit of the wire, with the
// report's decimals).
//
// Contract:
//   jsonHead(text)        -> the JSON object without its "points" (which may
//                            be millions), parsed from the file's first part
//   answerLines(json, unit, elementUnit) -> [{label, value}] in the order a builder works
//                         (the element's new length in the unit it was given in)
//   lengthText(metres, unit) -> "357.3 mm": mm 1 decimal, cm 2, m and in 3
//   unitOf(text)          -> the unit a length was given in ("2mm" -> "mm"), or null
//
// Examples:
//   lengthText(0.3573, 'mm') -> "357.3 mm";  lengthText(0.3573, 'in') -> "14.067 in"
//   answerLines({loop: {leg_length_m: 0.3573, bar_length_m: 0.025}, ...}, 'mm')
//     -> [..., {label: 'Each leg', value: '357.3 mm'}, {label: 'Bar', value: '25.0 mm'}, ...]
const PER_METRE = { mm: 1000, cm: 100, m: 1, in: 1 / 0.0254 };
const DECIMALS = { mm: 1, cm: 2, m: 3, in: 3 };

export function unitOf(text) {
    const match = /(mm|cm|m|in)\s*$/.exec(text || '');
    return match ? match[1] : null;
}

function lengthText(metres, unit) {
    return `${(metres * PER_METRE[unit]).toFixed(DECIMALS[unit])} ${unit}`;
}

export const POINTS_START = ',\n  "points": [';
export function jsonHead(text) {
    const at = text.indexOf(POINTS_START);
    return JSON.parse(at < 0 ? text : text.slice(0, at) + '\n}');
}

const mhz = (hz) => (hz / 1e6).toFixed(3);
const swr = (value) => (value === null ? 'no match' : value.toFixed(2));

function bandText(band) {
    if (!band || !band.found) return `no band with SWR up to ${band ? band.limit_swr : '?'}`;
    return `${mhz(band.low_hz)}${band.open_low ? ' (open)' : ''} to ${mhz(band.high_hz)}${band.open_high ? ' (open)' : ''} MHz ` +
           `(${(band.width_hz / 1e3).toFixed(0)} kHz) at SWR up to ${band.limit_swr}`;
}

export function answerLines(json, unit = 'mm', elementUnit = unit) {
    const lines = [];
    // No hairpin can match: why, and what would instead.
    if (json.unmatched) return [{ label: 'Why', value: json.unmatched.reason }];
    const trim = json.trim || {};
    if (typeof trim.element_change_m === 'number') {
        const change = trim.element_change_m;
        lines.push({ label: 'Element', value: change === 0 ? 'leave it as it is'
            : `${change < 0 ? 'shorten' : 'lengthen'} by ${lengthText(Math.abs(change), unit)} ` +
              `(${lengthText(Math.abs(change) / 2, unit)} at each end) to ${lengthText(trim.element_length_m, elementUnit)}` });
    } else if (trim.action) {
        lines.push({ label: 'Element', value: trim.action === 'none' ? 'leave it as it is'
            : `${trim.action} it: Xa must change by ${trim.reactance_change_ohm.toFixed(2)} ohms (fill in its length for how much)` });
    }
    const leg = typeof trim.hairpin_leg_length_m === 'number' ? trim.hairpin_leg_length_m : json.loop && json.loop.leg_length_m;
    // Cut long for the bar's travel where the cut list says so, the bar
    // clamped first at the designed leg.
    const cut = json.coupling && typeof json.coupling.leg_cut_length_m === 'number' ? json.coupling.leg_cut_length_m : null;
    if (typeof leg === 'number' && cut !== null) {
        lines.push({ label: 'Each leg', value: `cut ${lengthText(cut, unit)}; bar first at ${lengthText(leg, unit)} from the feed point` });
    } else if (typeof leg === 'number') {
        lines.push({ label: 'Each leg', value: `${lengthText(leg, unit)}, feed point to bar centre` });
    }
    if (json.loop && typeof json.loop.bar_length_m === 'number') {
        lines.push({ label: 'Bar', value: `${lengthText(json.loop.bar_length_m, unit)} between wire centres` });
    }
    if (!json.loop && json.design && typeof json.design.inductance_uh === 'number') {
        lines.push({ label: 'Hairpin', value: `${json.design.inductance_uh.toPrecision(4)} µH (${json.design.hairpin_reactance_ohm.toFixed(2)} ohms)` });
    }
    // The SWR at F and the band: as the element will be once trimmed (the
    // report's "trimmed (estimate)" curve) where it wants a trim, else with
    // the hairpin as it stands.
    const trimmed = trim.action && trim.action !== 'none' && json.curves && json.curves.trimmed;
    const curve = json.curves && (trimmed ? json.curves.trimmed : json.curves.hairpin);
    if (json.design && json.inputs) {
        const f = json.inputs.frequency_hz;
        const atF = curve && curve.lowest_at_hz === f ? curve.lowest_swr : null;
        const value = trimmed && atF !== null
            ? `${swr(atF)} once the element is trimmed (${swr(json.design.swr_available)} if it is not)`
            : swr(json.design.swr_available);
        lines.push({ label: `SWR at ${mhz(f)} MHz`, value });
    }
    if (curve) lines.push({ label: trimmed ? 'Band, once trimmed' : 'Band', value: bandText(curve.bands[0]) });
    return lines;
}
