"""SEG-Y export (`varnel convert`, Record.to_segy) read back with segyio: every sample and
every mapped header as the record holds it, the file written whole or not at all."""
import datetime
import os

import numpy as np
import pytest
import segyio

import varnel
from conftest import record_params, run_varnel, write_record

F = segyio.TraceField
B = segyio.BinField


@pytest.mark.parametrize("record_path", record_params(), indirect=True)
def test_samples_and_mapped_headers_read_back(record_path, tmp_path):
    rec = varnel.open(record_path)
    info = rec.info()
    out = tmp_path / "out.sgy"
    rec.to_segy(out)
    with segyio.open(out, ignore_geometry=True) as f:
        np.testing.assert_array_equal(f.trace.raw[:], rec.samples)
        b = f.bin
        interval_us = round(info["sample_interval_ms"] * 1000)
        assert (b[B.Interval], b[B.Samples], b[B.Format]) == (interval_us, info["samples_per_trace"], 5)
        assert (b[B.Traces], b[B.AuxTraces]) == (info["seis_trace_count"], info["aux_trace_count"])
        assert b[B.MeasurementSystem] == 1 and b[B.SEGYRevision] == 0x0100

        scalar = f.header[0][F.ShotPointScalar]  # bytes 201-202
        scale = 1 if scalar == 1 else -scalar
        when = info["record_time"] and datetime.datetime.fromisoformat(info["record_time"])
        source_point = float(info["source_point"] or 0)
        for i, (h, t) in enumerate(zip(f.header, rec.traces)):
            expected = {
                F.TRACE_SEQUENCE_LINE: i + 1, F.TRACE_SEQUENCE_FILE: i + 1,
                F.FieldRecord: info["file_number"], F.TraceNumber: t["channel"],
                F.TraceIdentificationCode: 1 if t["kind"] == "seismic" and t["qc"] != "dead"
                else (2 if t["kind"] == "seismic" else -1),
                F.DelayRecordingTime: round(t["delay"] * 1000),
                F.TRACE_SAMPLE_COUNT: info["samples_per_trace"],
                F.TRACE_SAMPLE_INTERVAL: interval_us,
                F.INLINE_3D: round(t["receiver_line"] * scale),
                F.CROSSLINE_3D: round(t["receiver_point"] * scale),
                F.ShotPoint: round(source_point * scale),
                F.EnergySourcePoint: round(source_point),
                F.YearDataRecorded: when.year if when else 0,
                F.DayOfYear: when.timetuple().tm_yday if when else 0,
                F.HourOfDay: when.hour if when else 0,
                F.MinuteOfHour: when.minute if when else 0,
                F.SecondOfMinute: when.second if when else 0,
            }
            assert {k: h[k] for k in expected} == expected, f"trace {i + 1}"
        # The 40 card images as written (segyio's wrap would reflow them at spaces and
        # hyphens, so that a long path moves the words of the lines after it).
        raw = bytes(f.text[0]).decode("ascii")
        cards = [raw[i:i + 80] for i in range(0, 3200, 80)]
        assert len(raw) == 3200
        assert all(c.startswith(f"C{n:2d} ") for n, c in enumerate(cards, 1))
        assert os.path.basename(record_path) in cards[1]
        assert cards[38].startswith("C39 SEG Y REV1")
        assert any(f"TRACES {info['trace_count']} " in c for c in cards)


def test_convert_command_writes_the_same_file(records, tmp_path):
    rec = varnel.open(records["sercel"])
    rec.to_segy(tmp_path / "a.sgy")
    run_varnel("convert", records["sercel"], "-o", tmp_path / "b.sgy")
    assert (tmp_path / "a.sgy").read_bytes() == (tmp_path / "b.sgy").read_bytes()


def test_a_failed_export_leaves_the_file_there_as_it_was(records, tmp_path):
    long = varnel.open(write_record(tmp_path / "long.segd", "--traces", 1, "--aux", 0,
                                    "--samples", 40000))
    target = tmp_path / "kept.sgy"
    target.write_bytes(b"precious")
    with pytest.raises(varnel.ExportError, match="32767 samples per trace") as e:
        long.to_segy(target)
    assert isinstance(e.value, varnel.Error)
    assert target.read_bytes() == b"precious"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["kept.sgy", "long.segd"]
    printed = run_varnel("convert", tmp_path / "long.segd", "-o", target, check=False)
    assert printed.returncode == 1 and printed.stderr.strip() == "varnel: " + str(e.value)
    with pytest.raises(varnel.ExportError, match="does not exist"):
        varnel.open(records["sercel"]).to_segy(tmp_path / "no" / "such" / "folder.sgy")


def test_a_full_disk_is_reported(records):
    printed = run_varnel("convert", records["sercel"], "-o", "/dev/full", check=False)
    assert printed.returncode == 1
    assert printed.stderr.startswith("varnel: Cannot write /dev/full: ")
    assert "No space left on device" in printed.stderr
