"""The trace DSP library (morvath) on numpy arrays: float32 in, float32 out.

A contiguous float32 trace (a row of Record.samples) is read where it lies; anything else
is converted once. The GIL is released while the library works.
"""
from collections import namedtuple

from . import _varnel

Spectrum = namedtuple("Spectrum", "frequency amplitude phase peak")
PhaseFrequency = namedtuple("PhaseFrequency", "time frequency phase harmonics")


def spectrum(x, dt, window=""):
    """Amplitude and phase spectrum of trace x sampled every dt seconds, zero-padded to m,
    the smallest power of two holding it. `window`: "B" Blackman, "H" Hamming, "K" Kaiser,
    "BH" Blackman-Harris, "" none. Returns Spectrum(frequency (Hz), amplitude (divided by
    its largest value), phase (degrees), peak (that largest value)), m/2 + 1 lines."""
    return Spectrum(*_varnel.dsp.spectrum(x, dt, window))


def hilbert(x, negated=False):
    """The Hilbert transform of trace x (each line times -i, or +i when negated), same
    length; the zero-frequency and Nyquist lines removed."""
    return _varnel.dsp.hilbert(x, negated)


def instantaneous_phase_frequency(x, dt, length_ms=0, edge_ms=0):
    """Sliding-window peak frequency: windows of 128 samples every 50 ms. Returns
    PhaseFrequency(time (s, each window's centre), frequency (Hz), phase (degrees),
    harmonics (%)). length_ms > 0 analyses that many milliseconds; edge_ms zeroes the
    windows that close to either end."""
    return PhaseFrequency(*_varnel.dsp.instantaneous_phase_frequency(x, dt, length_ms, edge_ms))


def bandpass(x, dt, low_cut, high_cut, notch=0.0, notch_width=0.0):
    """Band limiting of trace x: frequencies at or below low_cut Hz and at or above
    high_cut Hz removed (0 turns a cut off), edges tapered over 4 Hz; a notch of
    notch_width Hz at notch Hz when both are above 0. Returns the filtered trace at the
    input's scale."""
    return _varnel.dsp.bandpass(x, dt, int(low_cut), int(high_cut), notch, notch_width)


def xcorr(a, b, remove_bias=False, normalize=False):
    """Cross-correlation of traces a and b of one length n: 2n + 1 values, index k being
    lag k - n (a peak past the middle means b lags a). normalize divides by the largest
    value; remove_bias raises all by the magnitude of the smallest."""
    return _varnel.dsp.xcorr(a, b, remove_bias, normalize)


__all__ = ["spectrum", "hilbert", "instantaneous_phase_frequency", "bandpass", "xcorr",
           "Spectrum", "PhaseFrequency"]
