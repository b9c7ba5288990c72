"""Python's configparser on the INI store's benchmark data; prints the seconds taken.

Usage: configparser_bench.py load|save FILE
       configparser_bench.py read-keys|write-keys|erase-sections COUNT

load and save time one run on FILE. The sized modes build the same data as the store's
benchmarks (one section of COUNT keys read with the key in other letter case, COUNT keys
written into a new section, COUNT one-key sections erased one by one), time only those
operations, and print the median of five runs.
"""
import configparser
import statistics
import sys
import time


def new_parser() -> configparser.ConfigParser:
    return configparser.ConfigParser(interpolation=None, strict=False)


def big_section_text(keys: int) -> str:
    return "[HEAD]\r\nA=1\r\n[BIG]\r\n" + "".join(f"KEY{k}={k * 7}\r\n" for k in range(keys))


def read_keys(count: int) -> float:
    parser = new_parser()
    parser.read_string(big_section_text(count))
    names = [f"key{k}" for k in range(count)]
    start = time.perf_counter()
    total = 0
    for name in names:
        total += len(parser.get("BIG", name, fallback=""))
    took = time.perf_counter() - start
    assert total > 0
    return took


def write_keys(count: int) -> float:
    names = [f"KEY{k}" for k in range(count)]
    start = time.perf_counter()
    parser = new_parser()
    parser.add_section("BIG")
    for name in names:
        parser.set("BIG", name, "value")
    return time.perf_counter() - start


def erase_sections(count: int) -> float:
    parser = new_parser()
    parser.read_string("".join(f"[S{s}]\r\nK={s}\r\n" for s in range(count)))
    names = [f"S{s}" for s in range(count)]
    start = time.perf_counter()
    for name in names:
        parser.remove_section(name)
    took = time.perf_counter() - start
    assert not parser.sections()
    return took


def main() -> None:
    mode, arg = sys.argv[1], sys.argv[2]
    sized = {"read-keys": read_keys, "write-keys": write_keys, "erase-sections": erase_sections}
    if mode in sized:
        print(statistics.median(sized[mode](int(arg)) for _ in range(5)))
        return
    path = arg
    parser = new_parser()
    parser.optionxform = str
    start = time.perf_counter()
    parser.read(path, encoding="cp1252")
    loaded = time.perf_counter()
    if mode == "save":
        with open(path + ".py.out", "w", encoding="cp1252", newline="\r\n") as f:
            parser.write(f, space_around_delimiters=False)
        print(time.perf_counter() - loaded)
    else:
        print(loaded - start)


if __name__ == "__main__":
    main()
