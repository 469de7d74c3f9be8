"""Synthesise the game's sound effects into assets/sounds/.

Usage: python3 tools/make_sounds.py [OUTPUT_DIR]

Every sound is built from oscillators, seeded noise and filters, so the
output is the same bytes on every run. Files are 16-bit PCM mono 44100 Hz,
peaks at about -1 dBFS, with short fades so nothing clicks at the ends.
Sounds marked loopable end where they start (no fades), so a looping
channel plays them without a seam.
Only the standard library is used.

Layout: dsp.py (filters, envelopes, shared building blocks), then one
module per family; build.py lists every sound.
"""
