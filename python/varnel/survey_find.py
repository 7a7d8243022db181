"""Finding the records of a survey by their content, not their names: a SEG-D record starts
with general header block 1 (file number and format code in BCD, the shot's date and time in
BCD), a SEG-2 record with its file descriptor block's identifier."""
import os

# SEG-D sample format codes a recorder writes (block 1 bytes 3-4, BCD). The loader reads
# some of them; a record in another one is still a record and its reason is stored.
SEGD_FORMAT_CODES = frozenset(bytes.fromhex(c) for c in (
    "0015", "0022", "0024", "0036", "0038", "0042", "0044", "0048", "0058",
    "8015", "8022", "8024", "8036", "8038", "8042", "8044", "8048", "8058", "8080",
    "9036", "9038", "9058"))
# The SEG-2 file descriptor block identifier 3a55 (hex), as either byte order stores it.
SEG2_IDENTIFIERS = (b"\x55\x3a", b"\x3a\x55")
PROBE_BYTES = 32


def _bcd(byte, limit=100):
    hi, lo = byte >> 4, byte & 0xF
    return hi <= 9 and lo <= 9 and hi * 10 + lo < limit


def record_kind(head):
    """'segd', 'seg2' or None for the first bytes of a file."""
    if len(head) >= 2 and head[:2] in SEG2_IDENTIFIERS:
        return "seg2"
    if len(head) < 16:
        return None
    number_ok = head[:2] == b"\xff\xff" or (_bcd(head[0]) and _bcd(head[1]))
    clock_ok = (_bcd(head[10]) and (head[11] & 0xF) <= 3 and _bcd(head[12]) and
                _bcd(head[13], 24) and _bcd(head[14], 60) and _bcd(head[15], 60))
    if number_ok and bytes(head[2:4]) in SEGD_FORMAT_CODES and clock_ok:
        return "segd"
    return None


def probe(path):
    """The record kind of the file at `path`, or None (also when it cannot be opened)."""
    try:
        with open(path, "rb") as f:
            return record_kind(f.read(PROBE_BYTES))
    except OSError:
        return None


def find_records(paths, on_skipped=None):
    """Yields (absolute path, os.stat_result) of every record under `paths` (files or
    folders, walked recursively, in sorted order). Files that are not records are passed to
    on_skipped(path) when given."""
    for top in paths:
        top = os.path.abspath(top)
        if os.path.isdir(top):
            for folder, dirs, files in os.walk(top):
                dirs.sort()
                for name in sorted(files):
                    yield from _one(os.path.join(folder, name), on_skipped)
        else:
            yield from _one(top, on_skipped)


def _one(path, on_skipped):
    try:
        st = os.stat(path)
    except OSError:
        st = None
    if st is not None and os.path.isfile(path) and probe(path):
        yield path, st
    elif on_skipped:
        on_skipped(path)
