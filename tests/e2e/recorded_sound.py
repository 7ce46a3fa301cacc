"""Where sounds start in a recorded stream of the player's output: 16-bit
stereo at 48 kHz, raw."""
import array
import sys

RATE = 48000
CHANNELS = 2
LOUD = 800  # an absolute sample above this is sound
QUIET_S = 0.02  # a sound starts after at least this much quiet
BLOCK = 240  # 5 ms: blocks are scanned first, onsets then found in them


def onsets(path):
    """Seconds of stream at which each sound starts: the first loud sample
    after at least QUIET_S of quiet, on either channel."""
    samples = array.array("h")
    with open(path, "rb") as f:
        raw = f.read()
    samples.frombytes(raw[:len(raw) - len(raw) % (2 * CHANNELS)])
    if sys.byteorder != "little":
        samples.byteswap()
    quiet_frames = int(QUIET_S * RATE)
    found, last_loud = [], -quiet_frames - 1
    step = BLOCK * CHANNELS
    for block in range(0, len(samples), step):
        chunk = samples[block:block + step]
        if max(chunk) <= LOUD and -min(chunk) <= LOUD:
            continue
        for i, value in enumerate(chunk):
            if abs(value) > LOUD:
                frame = (block + i) // CHANNELS
                if frame - last_loud > quiet_frames:
                    found.append(frame / RATE)
                last_loud = frame
    return found
