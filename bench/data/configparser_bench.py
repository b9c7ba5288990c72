"""Reads and writes an INI file with Python's configparser and prints the seconds taken.

Usage: configparser_bench.py load|save FILE
"""
import configparser
import sys
import time


def main() -> None:
    mode, path = sys.argv[1], sys.argv[2]
    parser = configparser.ConfigParser(interpolation=None, strict=False)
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
