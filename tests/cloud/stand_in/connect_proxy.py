#!/usr/bin/python3
"""A plain-TCP CONNECT proxy for tests, on 127.0.0.1.

  connect_proxy.py --port 0 [--journal J] [--refuse STATUS]

Prints the bound port on the first line of its output. Each CONNECT request
is journalled as one JSON line (request line and header fields); with
--refuse the tunnel is answered with that status and closed, otherwise the
proxy answers 200 and relays bytes both ways until either side closes.
"""

import argparse
import json
import socket
import socketserver
import threading


class Proxy(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, args):
        super().__init__(address, Handler)
        self.args = args
        self.lock = threading.Lock()

    def journal(self, entry):
        if self.args.journal:
            with self.lock:
                with open(self.args.journal, "a") as f:
                    f.write(json.dumps(entry) + "\n")


def relay(source, target):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    try:
        target.shutdown(socket.SHUT_WR)
    except OSError:
        pass


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        request_line = self.rfile.readline(65536).decode("latin-1").rstrip("\r\n")
        headers = []
        while True:
            line = self.rfile.readline(65536).decode("latin-1").rstrip("\r\n")
            if not line:
                break
            name, _, value = line.partition(":")
            headers.append([name.strip(), value.strip()])
        self.server.journal({"request": request_line, "headers": headers})
        parts = request_line.split()
        if self.server.args.refuse or len(parts) != 3 or parts[0] != "CONNECT":
            status = self.server.args.refuse or 400
            self.wfile.write(b"HTTP/1.1 %d Refused\r\nContent-Length: 0\r\n\r\n" % status)
            return
        host, _, port = parts[1].rpartition(":")
        try:
            upstream = socket.create_connection((host, int(port)), timeout=30)
        except (OSError, ValueError):
            self.wfile.write(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n")
            return
        upstream.settimeout(None)
        self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
        self.wfile.flush()
        back = threading.Thread(target=relay, args=(upstream, self.connection), daemon=True)
        back.start()
        relay(self.connection, upstream)
        back.join()
        upstream.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--journal")
    parser.add_argument("--refuse", type=int)
    args = parser.parse_args()
    server = Proxy(("127.0.0.1", args.port), args)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
