#!/usr/bin/python3
"""Seeds for fuzz_nec_output: the project's own NEC-2 fixtures
(tests/sweep/fixtures/nec/, written by tests/sweep/make_nec_fixtures.py from
nec2c) cut to what the reader looks at, so that each fits the 8 KiB the fuzz
stage gives an input: the banner, and of each FREQUENCY block its heading,
its frequency line and its ANTENNA INPUT PARAMETERS table, as printed.

    /usr/bin/python3 fuzz/corpus/make_nec_seeds.py
"""

import pathlib

here = pathlib.Path(__file__).resolve().parent
fixtures = here.parent.parent / "tests" / "sweep" / "fixtures" / "nec"
out = here / "nec_output"  # and two of them in sweep_file/


def cut(text, blocks):
    lines = text.split("\n")
    kept = lines[:10]  # the banner
    count = 0
    i = 10
    while i < len(lines) and count < blocks:
        line = lines[i]
        if "--- FREQUENCY ---" in line:
            kept += ["", line, lines[i + 1], ""]
            count += 1
            i += 2
            continue
        if "ANTENNA INPUT PARAMETERS" in line:
            j = i
            while j < len(lines) and lines[j].strip():
                j += 1
            kept += lines[i:j] + [""]
            i = j
            continue
        i += 1
    return "\n".join(kept) + "\n"


def main():
    out.mkdir(exist_ok=True)
    seeds = {
        "yagi_3_blocks": cut((fixtures / "yagi_20m.out").read_text(), 3),
        "two_sources": cut((fixtures / "two_sources.out").read_text(), 2),
        "xq_twice": cut((fixtures / "xq_twice.out").read_text(), 3),
        "fine_step": cut((fixtures / "fine_step.out").read_text(), 4),
        "no_block": (fixtures / "bad_tag.out").read_text(),
    }
    seeds["yagi_crlf"] = seeds["yagi_3_blocks"].replace("\n", "\r\n")
    # The first line chooses --source in fuzz_nec_output: "2:32" then the file.
    seeds["two_sources_source_2_32"] = "2:32\n" + seeds["two_sources"]
    for name, text in seeds.items():
        data = text.encode()
        assert len(data) <= 8192, (name, len(data))
        (out / name).write_bytes(data)
    # The sweep reader's own target meets NEC-2 output among the formats.
    for name in ("yagi_3_blocks", "two_sources"):
        (here / "sweep_file" / ("nec_" + name)).write_bytes(seeds[name].encode())


if __name__ == "__main__":
    main()
