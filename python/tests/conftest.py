"""Fixtures of the Python package's tests: the built program, records made by the record
writer (segd-write), and the real records of ../shared/data when that folder exists."""
import json
import os
import pathlib
import subprocess

import pytest

BIN = pathlib.Path(os.environ.get("VARNEL_BUILD_BIN", pathlib.Path(__file__).parents[2] / "build" / "bin"))
SHARED = pathlib.Path(os.environ.get("VARNEL_SHARED_DATA",
                                     pathlib.Path(__file__).parents[3] / "shared" / "data"))
SHARED_SEGD = sorted((SHARED / "segd").glob("*")) if (SHARED / "segd").is_dir() else []


def run_varnel(*args, check=True):
    """Runs the built `varnel` program; returns the completed process (text)."""
    p = subprocess.run([str(BIN / "varnel"), *map(str, args)], capture_output=True, text=True)
    if check and p.returncode != 0:
        raise AssertionError(f"varnel {' '.join(map(str, args))}: {p.stderr}")
    return p


def cli_json(*args):
    return json.loads(run_varnel(*args).stdout)


def write_record(path, *args):
    subprocess.run([str(BIN / "segd-write"), "--quiet", "-o", str(path), *map(str, args)],
                   check=True)
    return path


@pytest.fixture(scope="session")
def records(tmp_path_factory):
    """Writer records: a Sercel-style shot with auxiliary and spoiled traces (every trace QC
    class), a 24-bit integer one in the maker-77 layout, and an I/O System Two one."""
    d = tmp_path_factory.mktemp("records")
    return {
        "sercel": write_record(d / "sercel.segd", "--traces", 24, "--aux", 2, "--samples", 501,
                               "--bad-traces"),
        "maker77": write_record(d / "maker77.segd", "--traces", 12, "--aux", 0, "--samples", 300,
                                "--layout", "maker77", "--format", 8036, "--interval-us", 2000),
        "io2": write_record(d / "io2.segd", "--traces", 8, "--aux", 1, "--layout", "io2"),
    }


def record_params():
    """Writer records by name, then the shared records (skipped when absent)."""
    params = [pytest.param(name, id=name) for name in ("sercel", "maker77", "io2")]
    params += [pytest.param(p, id=p.name) for p in SHARED_SEGD]
    if not SHARED_SEGD:
        params.append(pytest.param(None, id="shared-data",
                                   marks=pytest.mark.skip(reason=f"no real records in {SHARED}")))
    return params


@pytest.fixture
def record_path(request, records):
    """The path of a parametrised record: a writer record's name or a shared file."""
    p = request.param
    return records[p] if isinstance(p, str) else p
