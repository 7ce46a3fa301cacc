#!/usr/bin/env python3
"""The player on a real sound server (PulseAudio from Debian, a null sink
whose monitor is recorded): ticks handed over a second ahead are heard; a
tick withdrawn before the long stream took it in is not, nor an alarm tone
withdrawn a quarter second before its instant.

Usage: sound_server_e2e.py PROBE"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from device_window_e2e import SKIP, Failure  # noqa: E402
from pulse_server import PulseServer, Recorder  # noqa: E402
from recorded_sound import CHANNELS, RATE, onsets  # noqa: E402

# The recording starts before the server's clock is steady, so the ticks are
# found by their spacing, which the stream keeps, not by their instants.
SLACK_S = 0.1


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for tool in ("pulseaudio", "parec", "pactl"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed")
            return SKIP
    probe = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="sound-server-e2e-")
    path = os.path.join(folder, "monitor.raw")
    server = PulseServer()
    # A null sink alone renders as far ahead as its slowest stream allows and
    # hands that to the monitor at once, where no rewind reaches it; a stream
    # of silence with a short latency keeps the sink near what is heard, as
    # a desktop's other streams or a sound card's rewinds do.
    silence = subprocess.Popen(
        ["pacat", "--playback", "--raw", "--format=s16le", f"--rate={RATE}",
         f"--channels={CHANNELS}", "--latency-msec=20", "/dev/zero"],
        env={**os.environ, **server.env})
    try:
        recorder = Recorder(server, path)
        try:
            out = subprocess.run([probe], env={**os.environ, **server.env}, capture_output=True,
                                 text=True, timeout=60, check=True).stdout
            time.sleep(0.5)
        finally:
            recorder.close()
        first, _, _, last = (int(line) / 1e9 for line in out.split())
        starts = onsets(path)
        print("sounds heard at", [round(t, 3) for t in starts], "s of the recording")
        if len(starts) != 2 or abs(starts[1] - starts[0] - (last - first)) > SLACK_S:
            raise Failure(f"expected the first and the last tick, {last - first:.1f} s apart, "
                          "and nothing withdrawn between them")
    finally:
        silence.terminate()
        silence.wait(timeout=10)
        server.close()
        shutil.rmtree(folder, ignore_errors=True)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
