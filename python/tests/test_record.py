"""varnel.open and the Record: the same samples, headers, info and trace QC as the command
line, samples viewed in the loader's store, typed errors, and loads beside Python threads."""
import gc
import threading
import time

import numpy as np
import pytest

import varnel
from conftest import cli_json, record_params, run_varnel, write_record


@pytest.mark.parametrize("record_path", record_params(), indirect=True)
def test_samples_headers_and_info_match_the_command_line(record_path):
    rec = varnel.open(record_path)
    info = cli_json("info", "--json", record_path)
    assert rec.samples.shape == (info["trace_count"], info["samples_per_trace"])
    assert rec.sample_interval == pytest.approx(info["sample_interval_ms"] / 1000)
    n = rec.samples.shape[0]
    for t in sorted({1, (n + 1) // 2, n}):
        printed = run_varnel("samples", "--trace", t, record_path).stdout.split()
        np.testing.assert_array_equal(rec.samples[t - 1], np.array(printed, dtype=np.float32))
    assert rec.info() == info
    assert rec.warnings == info["warnings"]
    assert rec.headers == cli_json("headers", "--json", record_path)


@pytest.mark.parametrize("record_path", record_params(), indirect=True)
def test_trace_table_agrees_with_info_and_headers(record_path):
    rec = varnel.open(record_path)
    info = rec.info()
    tr = rec.traces
    assert list(tr["number"]) == list(range(1, info["trace_count"] + 1))
    assert set(tr["kind"]) <= {"seismic", "aux"}
    flagged = [{"trace": int(r["number"]), "channel_set": int(r["channel_set"]),
                "channel": int(r["channel"]), "line": float(r["receiver_line"]),
                "point": float(r["receiver_point"]), "kind": str(r["qc"])}
               for r in tr if r["qc"] != "good"]
    assert flagged == info["trace_qc"]["traces"]


def test_every_trace_qc_class_of_a_spoiled_shot(records):
    qc = varnel.open(records["sercel"]).traces["qc"]
    assert {"good", "nan", "dead", "clipped", "noisy", "weak"} <= set(qc)


def test_samples_view_the_store_read_only_and_keep_it_alive(records):
    rec = varnel.open(records["sercel"])
    a, b = rec.samples, rec.samples
    assert a.__array_interface__["data"][0] == rec._store_address()
    assert np.shares_memory(a, b) and a.dtype == np.float32
    with pytest.raises(ValueError):
        a[0, 0] = 1
    copy = a.copy()
    del rec, b
    gc.collect()
    np.testing.assert_array_equal(a, copy)  # the array's base holds the store


@pytest.mark.parametrize("content, reason", [
    (None, "no such file"),
    (b"", "it has 0 bytes"),
    (b"\x01" * 100, ""),
])
def test_bad_files_raise_load_error_with_the_command_line_reason(tmp_path, content, reason):
    path = tmp_path / "bad.segd"
    if content is not None:
        path.write_bytes(content)
    printed = run_varnel("info", path, check=False).stderr.strip()
    with pytest.raises(varnel.LoadError) as e:
        varnel.open(path)
    assert isinstance(e.value, varnel.Error)
    assert "varnel: " + str(e.value) == printed
    assert str(e.value).startswith("Cannot load file")
    assert reason.lower() in str(e.value).lower()


def test_truncated_record_loads_with_a_warning_or_is_refused(tmp_path):
    path = write_record(tmp_path / "cut.segd", "--traces", 6, "--samples", 200, "--truncate", 3000)
    printed = run_varnel("info", "--json", path, check=False)
    if printed.returncode == 0:
        assert varnel.open(path).warnings == cli_json("info", "--json", path)["warnings"]
    else:
        with pytest.raises(varnel.LoadError):
            varnel.open(path)


def test_loading_releases_the_gil(tmp_path):
    path = write_record(tmp_path / "big.segd", "--traces", 1500, "--samples", 3001)
    loading = threading.Event()
    done = threading.Event()

    def load():
        for _ in range(3):
            loading.set()
            varnel.open(path)
            loading.clear()
        done.set()

    t = threading.Thread(target=load)
    spins_while_loading = 0
    t.start()
    while not done.is_set():
        if loading.is_set():
            spins_while_loading += 1
    t.join()
    # Holding the GIL through a load would stop this loop for the whole load.
    assert spins_while_loading > 1000


def test_render_draws_the_page_and_leaves_the_record_as_it_was(records):
    rec = varnel.open(records["sercel"])
    before = rec.samples.copy()
    page = rec.render(width=320, height=200, sort=True, remove_mean=True, mode="va+")
    assert page.shape == (200, 320, 3) and page.dtype == np.uint8
    assert len(np.unique(page.reshape(-1, 3), axis=0)) > 2
    np.testing.assert_array_equal(rec.samples, before)
    with pytest.raises(varnel.RenderError, match="unknown display mode"):
        rec.render(mode="sideways")
    with pytest.raises(ValueError):
        rec.render(width=10)


def test_headers_of_a_file_changed_since_loading_raise_load_error(records, tmp_path):
    path = tmp_path / "changing.segd"
    path.write_bytes(records["sercel"].read_bytes())
    rec = varnel.open(path)
    with open(path, "r+b") as f:
        f.truncate(path.stat().st_size - 100)
    with pytest.raises(varnel.LoadError):
        rec.headers
    assert rec.samples.shape[0] == rec.info()["trace_count"]  # the loaded record is unharmed
