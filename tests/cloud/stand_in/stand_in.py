#!/usr/bin/python3
"""A stand-in of the calculation service for tests: HTTPS on 127.0.0.1.

Speaks the service's protocol: creates calculations, takes the uploads on an
address of its own, solves the model with clp (or cbc when it has integer
columns), reports status, serves the log (byte ranges), the result (through
a redirect) and the details, and takes the stop request. Every request is
journalled as one JSON line; a scenario file can script failures.

  stand_in.py --port 0 --cert C --key K [--scenario S] [--journal J] [--workdir D]

Prints the bound port on the first line of its output, then serves until
killed. The scenario is a JSON object:
  "api_key":  the accepted X-API-KEY (default "test-key")
  "rules":    list of {"method", "path" (a prefix of the target), "times"
              (default every time), "action", ...}; the first rule that
              matches acts. Actions: "status" (reply "status" with "body"
              and "headers"), "silent" (never answer), "slow" (wait
              "seconds", then serve), "hold" (serve once the file "file"
              exists, waiting at most "seconds", default 120, then journal
              "file_appeared"), "drop" (close before answering),
              "malformed_json" (200 with a broken JSON body),
              "no_close_notify" (serve, then close without close_notify),
              "echo" (200 with the request's body), "bytes" (200 with
              "count" bytes). Hostile replies: "nested_json" (200 with
              objects nested "depth" deep), "wide_json" (200 with an object
              of "members" members), "interim" (the 1xx "statuses", then
              served as usual), "growing_log" (a log of "x" that grows by
              "count" bytes at every request, served by its byte ranges),
              "large" (200 with "count" bytes framed by their length, as
              chunks or by the close: "framing" "length", "chunked" or
              "close"). Slow replies: "trickle" (200 with "count" bytes, the
              body "bytes" at a time, "interval" seconds apart; without
              "interval", the header alone until the client hangs up),
              "slow_interim" (the 1xx "statuses" "interval" seconds apart,
              then 204).
  "solve_delay": seconds a calculation stays queued (default 0)
  "queued_polls": a calculation stays queued for its first N status polls
              (until stopped, for a large N), then solves before the next
              status reply, so its progress follows the polls, not the clock
  "reply_delay": seconds every reply waits after the request is journalled
              (default: the environment's STAND_IN_REPLY_DELAY, else 0), to
              run tests against a slow service
  "log_text": text every calculation's log starts with
  "log_hex":  bytes (hexadecimal) that follow it, for bytes no JSON text holds
  "tls_minimum": "1.3" to refuse TLS 1.2
  "handshake":  "silent" to accept connections and never answer a handshake
Keys for the stop, names and log tests:
  rule "suffix": the target must end with it (say "/status");
  rule "state":  the addressed calculation must be in that state (say "done");
  rule "until_file": the rule acts only until that file exists;
  "queued_until_file": a calculation stays queued until that file exists.
"""

import argparse
import gzip
import http.server
import json
import os
import re
import select
import shutil
import socket
import ssl
import subprocess
import sys
import threading
import time
import uuid

from folder_events import wait_until

API_PREFIX = "/api/v1/calculations/"


class Calculation:
    def __init__(self, uid, folder):
        self.uid = uid
        self.folder = folder
        self.state = "queued"
        self.minor = None
        self.log = b""
        self.log_full = False
        self.model = None
        self.start = None
        self.result = b""
        self.details = None
        self.process = None
        self.maximize = False
        self.polls = 0
        self.lock = threading.Lock()


class Service:
    def __init__(self, args):
        self.scenario = {}
        if args.scenario:
            with open(args.scenario) as f:
                self.scenario = json.load(f)
        self.api_key = self.scenario.get("api_key", "test-key")
        self.rules = [dict(rule) for rule in self.scenario.get("rules", [])]
        self.reply_delay = float(self.scenario.get("reply_delay",
                                                   os.environ.get("STAND_IN_REPLY_DELAY") or 0))
        self.journal_path = args.journal
        self.workdir = args.workdir
        self.calculations = {}
        self.lock = threading.Lock()
        self.port = 0

    def journal(self, entry):
        if not self.journal_path:
            return
        with self.lock:
            with open(self.journal_path, "a") as f:
                f.write(json.dumps(entry) + "\n")

    def take_rule(self, method, target):
        state = self.state_of(target)
        with self.lock:
            for rule in self.rules:
                if rule.get("method", method) != method:
                    continue
                if not target.startswith(rule.get("path", "")):
                    continue
                if not target.endswith(rule.get("suffix", "")) or rule.get("state", state) != state:
                    continue
                if "until_file" in rule and os.path.exists(rule["until_file"]):
                    continue
                times = rule.get("times")
                if times is not None:
                    if times <= 0:
                        continue
                    rule["times"] = times - 1
                return rule
        return None

    def create(self):
        uid = uuid.uuid4().hex
        folder = os.path.join(self.workdir, uid)
        os.makedirs(folder)
        calculation = Calculation(uid, folder)
        calculation.log = self.scenario.get("log_text", "").encode() + bytes.fromhex(self.scenario.get("log_hex", ""))
        with self.lock:
            self.calculations[uid] = calculation
        return calculation

    def state_of(self, target):
        calculation = self.find(target[len(API_PREFIX):].partition("/")[0]) \
            if target.startswith(API_PREFIX) else None
        if calculation is None:
            return None
        with calculation.lock:
            return calculation.state

    def find(self, uid):
        with self.lock:
            return self.calculations.get(uid)


def wait_for_file(path, seconds):
    # The bound only ends a test that has already failed.
    return wait_until(lambda: os.path.exists(path), os.path.dirname(os.path.abspath(path)), seconds)


def has_integers(path):
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    if path.lower().endswith(".lp"):
        return re.search(r"^\s*(gen|general|generals|int|integer|integers|bin|binary|binaries)\s*$",
                         text, re.IGNORECASE | re.MULTILINE) is not None
    return "INTORG" in text or re.search(r"^\s(BV|LI|UI)\s", text, re.MULTILINE) is not None


def solution_text(solver_output, status_line):
    """The solution file text from the solver's -printingOptions all output."""
    rows, columns = [], []
    section = None
    for line in solver_output.splitlines()[1:]:
        fields = line.replace("**", " ").split()
        if len(fields) < 4:
            continue
        index, name, value, dual = int(fields[0]), fields[1], fields[2], fields[3]
        if section is None or (index == 0 and section is rows):
            section = rows if section is None else columns
        section.append((name, value, dual))
    out = ["# Velquora Solution File Version 1.1", ""]
    objective = re.search(r"objective value\s+(\S+)", status_line)
    if objective:
        out.append("# Objective Value  %s" % objective.group(1))
        out.append("")
    out.append("")
    out.append("# Dual Solution")
    out += ["%s %s" % (name, dual) for name, _, dual in rows]
    out.append("")
    out.append("# Reduced Costs")
    out += ["%s %s" % (name, dual) for name, _, dual in columns]
    out.append("# Columns  %d" % len(columns))
    out += ["%s %s" % (name, value) for name, value, _ in columns]
    return ("\n".join(out) + "\n").encode()


STATUS_WORDS = [("optimal", "optimal"), ("infeasible", "infeasible"),
                ("unbounded", "unbounded"), ("stopped", "feasible")]


def solve(service, calculation):
    delay = service.scenario.get("solve_delay", 0)
    if delay:
        time.sleep(delay)
    hold = service.scenario.get("queued_until_file")
    if hold:
        wait_for_file(hold, 3600)
    with calculation.lock:
        if calculation.state != "queued":
            return
        calculation.state = "calculating"
    model = calculation.model
    solution = os.path.join(calculation.folder, "solution.txt")
    mip = has_integers(model)
    command = [shutil.which("cbc" if mip else "clp") or ("cbc" if mip else "clp"), model]
    # The sense comes with the request, as for the service (the solvers
    # ignore an OBJSENSE section).
    if calculation.maximize:
        command += ["-maximize"]
    command += ["-solve"] if mip else ["-presolve", "off", "-solve"]
    command += ["-printingOptions", "all", "-solution", solution]
    started = time.time()
    try:
        process = subprocess.Popen(command, cwd=calculation.folder, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT)
    except OSError as error:
        with calculation.lock:
            calculation.log += ("cannot start the solver: %s\n" % error).encode()
            calculation.state, calculation.minor, calculation.log_full = "error", "SOLVER_MISSING", True
        return
    with calculation.lock:
        calculation.process = process
    for line in process.stdout:
        with calculation.lock:
            calculation.log += line
    process.wait()
    elapsed = time.time() - started
    with calculation.lock:
        if calculation.state == "error":
            calculation.log_full = True
            return
        if process.returncode != 0 or not os.path.exists(solution):
            calculation.state, calculation.minor = "error", "CALCULATION_FAILED"
            calculation.log_full = True
            return
        with open(solution) as f:
            output = f.read()
        status_line = output.splitlines()[0] if output else ""
        word = "invalid_solution"
        for key, status in STATUS_WORDS:
            if status_line.lower().startswith(key):
                word = status
                break
        objective = re.search(r"objective value\s+(\S+)", status_line)
        log = calculation.log.decode("latin-1")
        nodes = re.search(r"Enumerated nodes:\s+(\d+)", log)
        iterations = re.search(r"(?:Total iterations:|-)\s+(\d+) iterations", log) or \
            re.search(r"Total iterations:\s+(\d+)", log)
        value = float(objective.group(1)) if objective else None
        calculation.result = solution_text(output, status_line)
        calculation.details = {
            "relative_gap": 0.0 if value is not None else None,
            "objective": value,
            "best_bound": value,
            "processed_nodes": int(nodes.group(1)) if nodes else 0,
            "iterations": int(iterations.group(1)) if iterations else 0,
            "solve_time": round(elapsed, 3),
            "solution_status_v2": word,
        }
        calculation.state = "done"
        calculation.log_full = True


def parse_multipart(content_type, body):
    match = re.search(r"boundary=([^;\s]+)", content_type or "")
    if not match:
        raise ValueError("no boundary")
    delimiter = b"--" + match.group(1).encode()
    if not body.startswith(delimiter):
        raise ValueError("the body does not start with the boundary")
    closing = b"\r\n" + delimiter + b"--\r\n"
    if not body.endswith(closing):
        raise ValueError("the body does not end with the closing delimiter")
    fields, files = {}, []
    for part in body[len(delimiter) + 2:-len(closing)].split(b"\r\n" + delimiter + b"\r\n"):
        head, _, content = part.partition(b"\r\n\r\n")
        disposition = head.decode("utf-8")
        name = re.search(r'\bname="([^"]*)"', disposition).group(1)
        filename = re.search(r'filename="([^"]*)"', disposition)
        if filename:
            files.append((filename.group(1), content))
        else:
            fields[name] = content.decode("utf-8")
    return fields, files


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "StandIn/1"

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        self.close_quietly = False

    def send_body(self, status, body=b"", headers=()):
        if isinstance(body, str):
            body = body.encode()
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        # In pieces: the socket's time-out bounds each write, and a large body
        # takes long on a busy machine.
        for start in range(0, len(body), 1 << 20):
            self.wfile.write(body[start:start + (1 << 20)])
        self.close_connection = True

    def send_json(self, status, value):
        self.send_body(status, json.dumps(value), [("Content-Type", "application/json")])

    def handle_any(self):
        service = self.server.service
        length = int(self.headers.get("Content-Length", 0))
        body = self.rfile.read(length) if length else b""
        entry = {"method": self.command, "target": self.path,
                 "headers": [[k, v] for k, v in self.headers.items()],
                 "body_length": len(body), "server_name": getattr(self.request, "sni", None)}
        rule = service.take_rule(self.command, self.path)
        action = rule.get("action") if rule else None
        entry["action"] = action
        if self.command == "POST" and self.path == API_PREFIX:
            entry["body"] = body.decode("utf-8", "replace")
        if self.path.startswith("/upload/"):
            saved = os.path.join(service.workdir, "body-%s" % uuid.uuid4().hex)
            with open(saved, "wb") as f:
                f.write(body)
            entry["body_file"] = saved
        service.journal(entry)
        if service.reply_delay:
            time.sleep(service.reply_delay)
        if action == "silent":
            time.sleep(3600)
            return
        if action == "slow":
            time.sleep(rule.get("seconds", 5))
        if action == "hold":
            appeared = wait_for_file(rule["file"], rule.get("seconds", 120))
            service.journal({"method": self.command, "target": self.path, "file_appeared": appeared})
        if action == "drop":
            self.close_connection = True
            self.close_quietly = True
            return
        if action == "status":
            self.send_body(rule.get("status", 500), rule.get("body", ""),
                           [tuple(h) for h in rule.get("headers", [])])
            return
        if action == "malformed_json":
            self.send_body(200, '{"calc_uid": ', [("Content-Type", "application/json")])
            return
        if action == "echo":
            self.send_body(200, body)
            return
        if action == "bytes":
            self.send_body(200, b"x" * rule["count"])
            return
        if action == "no_close_notify":
            self.close_quietly = True
        if action in HOSTILE_ACTIONS:
            if HOSTILE_ACTIONS[action](self, rule):
                return
        self.serve(service, body)

    def authorised(self, service):
        if self.headers.get("X-API-KEY") == service.api_key:
            return True
        self.send_json(401, {"detail": "invalid api key"})
        return False

    def serve(self, service, body):
        path = self.path
        if self.command == "POST" and path == API_PREFIX:
            if not self.authorised(service):
                return
            request = json.loads(body)
            calculation = service.create()
            calculation.maximize = request.get("problem_type") == "max"
            self.send_json(200, {
                "calc_uid": calculation.uid,
                "url": "https://127.0.0.1:%d/upload/%s" % (service.port, calculation.uid),
                "fields": {"key": "uploads/%s" % calculation.uid, "policy": "c3RhbmQtaW4=",
                           "x-amz-algorithm": "AWS4-HMAC-SHA256",
                           "x-amz-credential": "stand-in/credential"}})
            return
        if self.command == "POST" and path.startswith("/upload/"):
            self.upload(service, path[len("/upload/"):], body)
            return
        if path.startswith("/results/"):
            calculation = service.find(path[len("/results/"):])
            if calculation is None:
                self.send_body(404)
            else:
                self.send_body(200, calculation.result, [("Content-Type", "text/plain")])
            return
        if not path.startswith(API_PREFIX):
            self.send_body(404, "no such path")
            return
        if not self.authorised(service):
            return
        uid, _, suffix = path[len(API_PREFIX):].partition("/")
        calculation = service.find(uid)
        if calculation is None:
            self.send_body(404, "no such calculation")
            return
        if self.command == "PATCH" and suffix == "":
            self.stop(calculation)
        elif self.command == "GET" and suffix == "status":
            self.count_poll(service, calculation)
            with calculation.lock:
                reply = {"status": calculation.state, "log_full": calculation.log_full}
                if calculation.minor is not None:
                    reply["minor"] = calculation.minor
            self.send_json(200, reply)
        elif self.command == "GET" and suffix == "log":
            self.send_log(calculation)
        elif self.command == "GET" and suffix == "result":
            self.send_body(302, "", [("Location", "https://127.0.0.1:%d/results/%s"
                                      % (service.port, calculation.uid))])
        elif self.command == "GET" and suffix == "details":
            with calculation.lock:
                details = calculation.details
            if details is None:
                self.send_body(404, "no details yet")
            else:
                self.send_json(200, details)
        else:
            self.send_body(404, "no such request")

    def upload(self, service, uid, body):
        calculation = service.find(uid)
        if calculation is None:
            self.send_body(404)
            return
        try:
            fields, files = parse_multipart(self.headers.get("Content-Type"), body)
            if fields.get("key") != "uploads/%s" % uid or len(files) != 1:
                raise ValueError("unexpected form fields")
            name, content = files[0]
            if name.endswith(".gz"):
                name, content = name[:-3], gzip.decompress(content)
        except (ValueError, AttributeError, OSError, EOFError) as error:
            self.send_body(400, str(error))
            return
        name = os.path.basename(name) or "model.mps"
        path = os.path.join(calculation.folder, name)
        with open(path, "wb") as f:
            f.write(content)
        self.send_body(204)
        if name == "start.sol":
            calculation.start = path
        else:
            calculation.model = path
            if "queued_polls" not in service.scenario:
                threading.Thread(target=solve, args=(service, calculation), daemon=True).start()

    def count_poll(self, service, calculation):
        queued_polls = service.scenario.get("queued_polls")
        if queued_polls is None:
            return
        with calculation.lock:
            calculation.polls += 1
            due = calculation.polls == queued_polls + 1 and calculation.model is not None
        if due:
            solve(service, calculation)

    def send_log(self, calculation):
        with calculation.lock:
            log = calculation.log
        ranged = re.fullmatch(r"bytes=(\d+)-", self.headers.get("Range", ""))
        if not ranged:
            self.send_body(200, log, [("Content-Type", "text/plain")])
            return
        start = int(ranged.group(1))
        if start >= len(log):
            self.send_body(416, "", [("Content-Range", "bytes */%d" % len(log))])
            return
        self.send_body(206, log[start:], [("Content-Type", "text/plain"),
                                         ("Content-Range", "bytes %d-%d/%d"
                                          % (start, len(log) - 1, len(log)))])

    def stop(self, calculation):
        with calculation.lock:
            if calculation.state in ("queued", "calculating"):
                calculation.state, calculation.minor = "error", "STOPPED"
                if calculation.process is None:
                    calculation.log_full = True
                else:
                    calculation.process.terminate()
        self.send_body(200)

    do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = handle_any


# Replies of a hostile service; each returns True once it has answered.
def send_nested_json(handler, rule):
    depth = rule["depth"]
    handler.send_body(200, '{"n":' * depth + "{}" + "}" * depth, [("Content-Type", "application/json")])
    return True


def send_wide_json(handler, rule):
    members = ",".join('"m%d":0' % i for i in range(rule["members"]))
    handler.send_body(200, "{" + members + "}", [("Content-Type", "application/json")])
    return True


def send_interim(handler, rule):
    for status in rule.get("statuses", [103]):
        handler.wfile.write(b"HTTP/1.1 %d Interim\r\nLink: </style.css>; rel=preload\r\n\r\n" % status)
    return False


def send_growing_log(handler, rule):
    rule["length"] = rule.get("length", 0) + rule["count"]
    ranged = re.fullmatch(r"bytes=(\d+)-", handler.headers.get("Range", ""))
    start = min(int(ranged.group(1)), rule["length"]) if ranged else 0
    headers = [("Content-Range", "bytes %d-%d/%d" % (start, rule["length"] - 1, rule["length"]))]
    handler.send_body(206 if ranged else 200, b"x" * (rule["length"] - start), headers)
    return True


HOSTILE_ACTIONS = {"nested_json": send_nested_json, "wide_json": send_wide_json,
                   "interim": send_interim, "growing_log": send_growing_log}


def send_large(handler, rule):
    """200 with "count" bytes, framed by a Content-Length, as chunks or by the
    closing of the connection ("framing": "length", "chunked", "close")."""
    framing, count = rule["framing"], rule["count"]
    handler.send_response(200)
    if framing == "length":
        handler.send_header("Content-Length", str(count))
    elif framing == "chunked":
        handler.send_header("Transfer-Encoding", "chunked")
    handler.send_header("Connection", "close")
    handler.end_headers()
    piece = b"x" * (1 << 20)
    try:
        for start in range(0, count, len(piece)):
            data = piece[:count - start]
            handler.wfile.write(data if framing != "chunked" else b"%x\r\n%s\r\n" % (len(data), data))
        if framing == "chunked":
            handler.wfile.write(b"0\r\n\r\n")
    except OSError:
        pass  # the client stopped reading
    handler.close_connection = True
    return True


def client_gone(handler, seconds=None):
    """Whether the client hangs up within `seconds` (None: waits until it
    does). A slow reply paces itself by this wait, and stops once the client
    has given up."""
    return bool(select.select([handler.connection], [], [], seconds)[0])


def send_trickle(handler, rule):
    """200 with "count" bytes: the header at once, the body "bytes" bytes at a
    time, "interval" seconds apart; without "interval", none of it until the
    client hangs up."""
    handler.send_response(200)
    handler.send_header("Content-Length", str(rule["count"]))
    handler.send_header("Connection", "close")
    handler.end_headers()
    try:
        for start in range(0, rule["count"], rule["bytes"]):
            if client_gone(handler, rule.get("interval")):
                break
            handler.wfile.write(b"x" * min(rule["bytes"], rule["count"] - start))
    except OSError:
        pass  # the client gave up
    handler.close_connection = True
    return True


def send_slow_interim(handler, rule):
    """The 1xx "statuses", "interval" seconds apart, then 204."""
    try:
        for status in rule["statuses"]:
            send_interim(handler, {"statuses": [status]})
            if client_gone(handler, rule["interval"]):
                return True
        handler.send_body(204)
    except OSError:
        pass  # the client gave up
    return True


HOSTILE_ACTIONS.update({"large": send_large, "trickle": send_trickle, "slow_interim": send_slow_interim})


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, context, service):
        super().__init__(address, Handler)
        self.context = context
        self.service = service

    def get_request(self):
        connection, address = self.socket.accept()
        # The handshake runs in the request's thread, so a client that never
        # speaks holds up no other.
        return self.context.wrap_socket(connection, server_side=True,
                                        do_handshake_on_connect=False), address

    def finish_request(self, request, address):
        if self.service.scenario.get("handshake") == "silent":
            time.sleep(3600)
        request.settimeout(30)
        try:
            request.do_handshake()
        except (ssl.SSLError, OSError):
            return
        handler = Handler(request, address, self)
        self.close_tls(request, handler.close_quietly)

    def close_tls(self, request, quietly):
        if not quietly:
            try:
                request.unwrap()
            except (ssl.SSLError, OSError):
                pass

    def shutdown_request(self, request):
        try:
            request.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        request.close()


def remember_server_name(connection, name, context):
    connection.sni = name


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--scenario")
    parser.add_argument("--journal")
    parser.add_argument("--workdir")
    args = parser.parse_args()
    if not args.workdir:
        import tempfile
        args.workdir = tempfile.mkdtemp(prefix="stand-in-")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    context.sni_callback = remember_server_name
    service = Service(args)
    if service.scenario.get("tls_minimum") == "1.3":
        context.minimum_version = ssl.TLSVersion.TLSv1_3
    server = Server(("127.0.0.1", args.port), context, service)
    service.port = server.server_address[1]
    print(service.port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
