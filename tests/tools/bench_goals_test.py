"""The goal table of scripts/bench.sh: one row per goal from several runs,
met or not on the median, with the spread of the runs."""
import pathlib
import subprocess
import sys

AWK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "bench-goals.awk"


def fold(lines):
    done = subprocess.run(["awk", "-F", " [|] ", "-f", str(AWK)], input="\n".join(lines) + "\n",
                          capture_output=True, text=True)
    rows = {}
    for line in done.stdout.splitlines()[1:-1]:
        rows[line[:78].strip()] = line[78:].split()
    return done.returncode, rows, done.stdout


def main():
    failures = []

    def expect(what, ok, out):
        if not ok:
            failures.append(f"{what}\n{out}")

    # One slow run of three does not fail a goal its median meets; the
    # spread shows it.
    rc, rows, out = fold(["goal | rows | 1.50x | <= 2.00x | met",
                          "\x1b[32mgoal | rows | 2.50x | <= 2.00x | NOT met\x1b[0m",
                          "goal | rows | 1.80x | <= 2.00x | met",
                          "goal | speed | 0.70x | >= 0.60x | met",
                          "goal | speed | 0.50x | >= 0.60x | NOT met",
                          "goal | speed | 0.65x | >= 0.60x | met"])
    expect("median met exits 0", rc == 0, out)
    expect("median and spread of rows", rows.get("rows", [])[:2] == ["1.80x", "1.50-2.50x"], out)
    expect("lower bound on the median", rows.get("speed", [])[-1:] == ["yes"], out)

    # A median over the limit, another unit, and a run that failed.
    rc, rows, out = fold(["goal | search | 120.00us | <= 100.00us | NOT met",
                          "goal | search | 90.00us | <= 100.00us | met",
                          "goal | search | 130.00us | <= 100.00us | NOT met",
                          "goal | upload | 0.70x | >= 0.60x | met",
                          "goal | upload | failed | >= 0.60x | NOT met"])
    expect("missed goals exit 1", rc == 1, out)
    expect("median over the limit", rows.get("search", [])[:1] == ["120.00us"] and rows["search"][-1] == "NO", out)
    expect("a failed run fails the goal", rows.get("upload", [None])[0] == "failed", out)
    expect("count line", "2 goals, 0 met on the median, 2 not met" in out, out)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
