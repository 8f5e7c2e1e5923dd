"""Shared plumbing: the stand-in of the calculation service, started for one
test as the C++ tests start it (on a port of its own, the library pointed at
it through NIMBAREST_TEST_SERVER_ADDRESS and X_API_KEY), and model files
long enough to keep a read or a write busy."""

import json
import os
import subprocess
import sys

import pytest

STAND_IN_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "cloud",
                            "stand_in")
sys.path.insert(0, STAND_IN_DIR)
from folder_events import wait_until  # noqa: E402


class StandIn:
    def __init__(self, ca_dir, folder, scenario):
        self.ca_dir = ca_dir
        folder.mkdir()
        self.journal = folder / "journal.jsonl"
        scenario_file = folder / "scenario.json"
        scenario_file.write_text(json.dumps(scenario))
        service = folder / "service"
        service.mkdir()
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(STAND_IN_DIR, "stand_in.py"), "--port", "0",
             "--cert", os.path.join(ca_dir, "server.crt"), "--key", os.path.join(ca_dir, "server.key"),
             "--scenario", str(scenario_file), "--workdir", str(service), "--journal", str(self.journal)],
            stdout=subprocess.PIPE)
        self.address = "https://127.0.0.1:%d/api/v1/calculations/" % int(self.process.stdout.readline())

    def calculation(self, model_file):
        """Runs a model file through the service; the id of the ended calculation."""
        return subprocess.run(
            [sys.executable, os.path.join(STAND_IN_DIR, "make_calculation.py"),
             "--ca", os.path.join(self.ca_dir, "ca.crt"), "--name", os.path.basename(model_file),
             model_file], check=True, stdout=subprocess.PIPE, text=True).stdout.strip()

    def requests(self):
        """The requests journalled so far, one dict each."""
        if not self.journal.exists():
            return []
        # The last line may be half written.
        return [json.loads(line) for line in self.journal.read_text().split("\n")[:-1]]

    def wait_for_request(self, method, suffix):
        """Waits until a request with this method and a target ending in
        `suffix` is journalled; False after a bound only a failed test reaches."""
        return wait_until(lambda: any(request["method"] == method and request["target"].endswith(suffix)
                                      for request in self.requests()), self.journal.parent, 120)

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()


@pytest.fixture
def start_stand_in(tmp_path, monkeypatch):
    """Starts the stand-in with a scenario (see stand_in.py) and points the library at it."""
    ca_dir = os.environ.get("VELQUORA_TEST_CA_DIR")
    if not ca_dir:
        pytest.skip("the tree was configured without -DVELQUORA_TEST_CA=ON, so the library does not "
                    "trust the stand-in of the service")
    started = []

    def start(scenario=None):
        service = StandIn(ca_dir, tmp_path / ("stand-in-%d" % len(started)), scenario or {})
        started.append(service)
        monkeypatch.setenv("NIMBAREST_TEST_SERVER_ADDRESS", service.address)
        monkeypatch.setenv("X_API_KEY", "test-key")
        return service

    yield start
    for service in started:
        service.stop()


@pytest.fixture
def stand_in(start_stand_in):
    return start_stand_in()


@pytest.fixture(scope="session")
def ring_lp(tmp_path_factory):
    """ring_lp(n): an LP file of n named variables and rows (v_i + v_i+1 <= 1)."""

    def write(n):
        path = tmp_path_factory.mktemp("ring") / ("ring-%d.lp" % n)
        rows = "".join(" r%d: v%d + v%d <= 1\n" % (i, i, (i + 1) % n) for i in range(n))
        path.write_text("Minimize\n obj: v0\nSubject To\n" + rows + "End\n")
        return path

    return write
