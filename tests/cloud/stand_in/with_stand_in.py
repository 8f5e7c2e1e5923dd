#!/usr/bin/python3
"""Runs a command against a stand-in of the calculation service.

  with_stand_in.py --ca-dir BUILD/test-ca [--scenario S] [--journal J] -- COMMAND...

Starts stand_in.py on a free port of 127.0.0.1 with the test CA's server
certificate, sets NIMBAREST_TEST_SERVER_ADDRESS and X_API_KEY for the
command, runs it, stops the stand-in and ends with the command's status. For
C test programs and the README example, which have no fixture of their own.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ca-dir", required=True)
    parser.add_argument("--scenario")
    parser.add_argument("--journal")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")
    with tempfile.TemporaryDirectory(prefix="stand-in-") as work:
        scenario = args.scenario
        if scenario is None:
            scenario = os.path.join(work, "scenario.json")
            with open(scenario, "w") as f:
                json.dump({}, f)
        arguments = [sys.executable, os.path.join(HERE, "stand_in.py"), "--port", "0",
                     "--cert", os.path.join(args.ca_dir, "server.crt"),
                     "--key", os.path.join(args.ca_dir, "server.key"),
                     "--scenario", scenario, "--workdir", work]
        if args.journal:
            arguments += ["--journal", args.journal]
        stand_in = subprocess.Popen(arguments, stdout=subprocess.PIPE)
        try:
            port = int(stand_in.stdout.readline())
            environment = dict(os.environ)
            environment["NIMBAREST_TEST_SERVER_ADDRESS"] = \
                "https://127.0.0.1:%d/api/v1/calculations/" % port
            environment.setdefault("X_API_KEY", json.load(open(scenario)).get("api_key", "test-key"))
            status = subprocess.call(command, env=environment)
        finally:
            stand_in.kill()
            stand_in.wait()
    sys.exit(status)


if __name__ == "__main__":
    main()
