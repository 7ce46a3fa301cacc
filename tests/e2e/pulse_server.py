"""A PulseAudio daemon of its own, run as nobody with one null sink at
48 kHz, and a recording of the sink's monitor: a real sound server for the
tests and the benchmark."""
import bisect
import math
import os
import shutil
import subprocess
import tempfile
import threading
import time

from device_window_e2e import poll

RATE = 48000
FRAME_BYTES = 4


class PulseServer:
    """A PulseAudio daemon of its own, run as nobody, with one null sink."""

    def __init__(self):
        # PulseAudio refuses to run as root outside system mode.
        as_root = os.geteuid() == 0
        self.dir = tempfile.mkdtemp(prefix="pulse-")
        for sub in ("home", "run"):
            os.makedirs(os.path.join(self.dir, sub))
            if as_root:
                shutil.chown(os.path.join(self.dir, sub), "nobody", "nogroup")
        if as_root:
            shutil.chown(self.dir, "nobody", "nogroup")
        os.chmod(self.dir, 0o755)
        self.socket = os.path.join(self.dir, "run", "native")
        env = {"HOME": os.path.join(self.dir, "home"), "PATH": "/usr/bin:/bin",
               "XDG_RUNTIME_DIR": os.path.join(self.dir, "run")}
        self.log = open(os.path.join(self.dir, "log.txt"), "wb")
        as_nobody = (["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
                     if as_root else [])
        self.proc = subprocess.Popen(
            as_nobody +
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "-L", "module-null-sink sink_name=bench rate=48000 channels=2",
             "-L", f"module-native-protocol-unix auth-anonymous=1 socket={self.socket}"],
            env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.env = {"PULSE_SERVER": f"unix:{self.socket}", "SDL_AUDIODRIVER": "pulseaudio"}
        poll("PulseAudio", lambda: subprocess.run(
            ["pactl", "info"], env={**os.environ, **self.env}, capture_output=True).returncode == 0,
             timeout=10)

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


class Recorder:
    """The sink's monitor, with the boot-time instant at which each chunk
    arrived: a frame was heard no later than its chunk's arrival, less the
    frames after it in the chunk. (The monitor's stream is not continuous
    when the sink's inputs come and go, so no single clock serves.)"""

    # A chunk's arrival waits for the reader's thread; the chunks of the
    # next moment bound a frame too, and the least bound is the nearest.
    BOUND_WINDOW_S = 0.1

    def __init__(self, server, path):
        self.path = path
        self.proc = subprocess.Popen(
            ["parec", "-d", "bench.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
             "--channels=2", "--latency-msec=5"],
            env={**os.environ, **server.env}, stdout=subprocess.PIPE)
        self.frames = 0
        self.chunks = []  # (frames so far, boot-time seconds of arrival)
        self.thread = threading.Thread(target=self._read)
        self.thread.start()

    def _read(self):
        with open(self.path, "wb") as out:
            while True:
                chunk = self.proc.stdout.read1(65536)
                if not chunk:
                    break
                now = time.clock_gettime(time.CLOCK_BOOTTIME)
                out.write(chunk)
                self.frames += len(chunk) // FRAME_BYTES
                self.chunks.append((self.frames, now))

    def heard_at(self, second):
        frame = int(second * RATE)
        first = bisect.bisect_right(self.chunks, (frame, math.inf))
        if first == len(self.chunks):
            return None
        bounds = []
        for frames, arrived in self.chunks[first:]:
            if arrived - self.chunks[first][1] > self.BOUND_WINDOW_S:
                break
            bounds.append(arrived - (frames - frame) / RATE)
        return min(bounds)

    def close(self):
        self.proc.terminate()
        self.thread.join()
        self.proc.wait()
