"""varnel.dsp against numpy on known signals, and varnel.decode against the headers the
record's own decoding shows."""
import numpy as np
import pytest

import varnel
from varnel import decode, dsp

DT = 0.001
T = np.arange(1000) * DT


def tone(hz, phase=0.0):
    return np.cos(2 * np.pi * hz * T + phase).astype(np.float32)


def test_spectrum_is_the_normalised_transform_of_the_padded_trace():
    x = tone(50) + 0.5 * tone(120, 1.0)
    s = dsp.spectrum(x, DT)
    ref = np.abs(np.fft.rfft(x.astype(np.float64), 1024))
    assert s.amplitude.dtype == np.float32 and len(s.frequency) == 513
    np.testing.assert_allclose(s.amplitude, ref / ref.max(), atol=1e-5)
    assert s.peak == pytest.approx(ref.max(), rel=1e-5)
    assert s.frequency[np.argmax(s.amplitude)] == pytest.approx(50, abs=1)


def test_hilbert_bandpass_xcorr_and_peak_frequency_on_known_signals():
    x = tone(40)
    h = dsp.hilbert(x)
    # Away from the ends, the transform of a cosine is the sine.
    np.testing.assert_allclose(h[200:800], np.sin(2 * np.pi * 40 * T[200:800]), atol=0.05)

    mixed = tone(10) + tone(150)
    low = dsp.bandpass(mixed, DT, 0, 60)
    s = dsp.spectrum(low, DT)
    assert s.amplitude[np.argmin(np.abs(s.frequency - 150))] < 0.01
    np.testing.assert_allclose(low[300:700], tone(10)[300:700], atol=0.05)

    pulse = np.zeros(200, np.float32)
    pulse[50] = 1
    later = np.roll(pulse, 7)
    c = dsp.xcorr(pulse, later)
    assert len(c) == 2 * 200 + 1 and np.argmax(c) - 200 == 7

    pf = dsp.instantaneous_phase_frequency(x, DT)
    assert len(pf.time) == len(pf.frequency) > 5
    np.testing.assert_allclose(pf.frequency[2:-2], 40, atol=1)


def test_dsp_reads_record_rows_and_any_float_input_and_refuses_bad_input():
    row = tone(30)
    assert np.array_equal(dsp.hilbert(row[::1]), dsp.hilbert(row.astype(np.float64)))
    np.testing.assert_array_equal(dsp.hilbert(np.ascontiguousarray(row[::2])), dsp.hilbert(row[::2]))
    for bad in (lambda: dsp.spectrum(np.zeros((2, 8), np.float32), DT),
                lambda: dsp.spectrum(row, 0),
                lambda: dsp.xcorr(row, row[:10]),
                lambda: dsp.hilbert(np.zeros(0, np.float32)),
                lambda: dsp.spectrum(np.array([np.nan, 1], np.float32), DT)):
        with pytest.raises(ValueError):
            bad()


def test_decoders_match_the_record_headers(records):
    path = records["sercel"]
    data = path.read_bytes()
    shown = {r["label"]: r["fields"] for r in varnel.open(path).headers["records"]}
    for label, fn, offset in [("General header block 1", decode.general_header_1, 0),
                              ("General header block 2", decode.general_header_2, 32),
                              ("General header block 3", decode.general_header_3, 64),
                              ("Channel set descriptor 1", decode.channel_set, 96)]:
        fields = fn(data[offset:offset + 32])
        assert fields.pop("status") == 0
        assert fields == shown[label]


@pytest.mark.parametrize("name", decode.__all__)
def test_every_decoder_takes_bytes_and_refuses_too_few(name):
    fn = getattr(decode, name)
    out = fn(bytes(1024))
    assert isinstance(out["status"], int) and len(out) > 2
    with pytest.raises(ValueError, match="needs"):
        fn(b"\x00" * 3)
    assert fn.__doc__
