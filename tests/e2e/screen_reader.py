"""Orca, Debian's screen reader, listening to a session: a window manager so
windows get activated as on a desktop, speech-dispatcher with no synthesizer
installed (its dummy output), and Orca writing what it speaks to its debug
file, which is what the tests read.
"""
import os
import re
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))

from device_window_e2e import Failure, poll

# An utterance in Orca's debug file, after it the voice it was spoken with.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?(?:\{.*\})?$", re.M)
ORCA_READY = "Screen reader on."
# No synthesizer and no sound server: the dummy module, on ALSA's null device.
SPEECHD_CONF = """AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
"""


def orca_python(orca):
    """The interpreter Orca's script names, which has Orca's modules."""
    with open(orca) as f:
        first = f.readline()
    return first[2:].split()[0] if first.startswith("#!") else "python3"


def available():
    return all(shutil.which(p) for p in ("orca", "speech-dispatcher", "openbox"))


class ScreenReader:
    """Orca on the session's display and buses; started and ended with it."""

    def __init__(self, session):
        self.session = session
        self.log = os.path.join(session.home, "orca-debug.txt")
        self.read_upto = 0

    def start(self):
        session = self.session
        prefs = os.path.join(session.home, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        session.start(["openbox", "--sm-disable"])
        poll("the window manager", self._window_manager_running, timeout=10)
        speechd = os.path.join(session.home, "speechd")
        os.makedirs(speechd, exist_ok=True)
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        # In the foreground, so it ends with the session; its socket lies in
        # the session's own runtime folder, where Orca looks for it.
        session.start(["speech-dispatcher", "--run-single", "--timeout", "0",
                       "--config-dir", speechd])
        socket = os.path.join(session.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        poll("speech-dispatcher", lambda: os.path.exists(socket), timeout=10)
        orca = shutil.which("orca")
        session.start([orca_python(orca), os.path.join(HERE, "orca_line_buffered.py"), orca,
                       "--replace", "--user-prefs", prefs, "--debug-file", self.log])
        poll("Orca to speak its start", lambda: ORCA_READY in self.spoken_all(), timeout=30,
             interval=0.2)
        self.mark()

    def _window_manager_running(self):
        result = self.session.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in result.stdout

    def spoken_all(self):
        try:
            with open(self.log, errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            return []
        return [m.group(1) for m in SPOKEN.finditer(text)]

    def mark(self):
        """What was spoken so far is no longer looked at."""
        self.read_upto = len(self.spoken_all())

    def spoken(self):
        """What Orca spoke since the last mark, utterance by utterance."""
        return self.spoken_all()[self.read_upto:]

    def wait_spoken(self, what, probe, timeout=10):
        """Waits until probe(utterances since the mark) is true; returns them."""
        last = []

        def seen():
            last[:] = [self.spoken()]
            return last[0] if probe(last[0]) else None
        try:
            return poll(f"Orca to speak {what}", seen, timeout=timeout, interval=0.1)
        except Failure as failure:
            raise Failure(f"{failure}; Orca spoke {last[0]}") from None

    def wait_said(self, text, timeout=10):
        """Waits until an utterance holds text."""
        return self.wait_spoken(repr(text), lambda said: any(text in s for s in said), timeout)
