#!/usr/bin/python3
"""Runs a model through a running stand-in and prints the calculation id.

  make_calculation.py --ca BUILD/test-ca/ca.crt [--name model.mps] MODEL_FILE

Speaks to the service at NIMBAREST_TEST_SERVER_ADDRESS with the key of
X_API_KEY, as the library would: the calculation request, the upload under
--name (which picks the format), then the status until the calculation has
ended. For tests of the client layers, which reach the library only through
its public interface and so have no client of their own to make one.
"""

import argparse
import json
import os
import ssl
import sys
import time
import urllib.request
import uuid


def request(context, url, data=None, headers=None, method=None):
    with urllib.request.urlopen(urllib.request.Request(url, data, headers or {}, method=method),
                                context=context, timeout=30) as reply:
        return reply.read()


def multipart(fields, file_name, content):
    boundary = uuid.uuid4().hex
    parts = [("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n"
              % (boundary, name, value)).encode() for name, value in fields.items()]
    parts.append(("--%s\r\nContent-Disposition: form-data; name=\"file\"; filename=\"%s\"\r\n"
                  "Content-Type: application/octet-stream\r\n\r\n" % (boundary, file_name)).encode()
                 + content + b"\r\n")
    body = b"".join(parts) + ("--%s--\r\n" % boundary).encode()
    return body, "multipart/form-data; boundary=%s" % boundary


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ca", required=True)
    parser.add_argument("--name", default="model.mps")
    parser.add_argument("model")
    args = parser.parse_args()
    address = os.environ["NIMBAREST_TEST_SERVER_ADDRESS"]
    key = {"X-API-KEY": os.environ["X_API_KEY"]}
    context = ssl.create_default_context(cafile=args.ca)

    reply = json.loads(request(context, address, b"{}",
                               dict(key, **{"Content-Type": "application/json"})))
    with open(args.model, "rb") as f:
        body, content_type = multipart(reply["fields"], args.name, f.read())
    request(context, reply["url"], body, {"Content-Type": content_type})

    status_url = address + reply["calc_uid"] + "/status"
    for _ in range(1200):
        state = json.loads(request(context, status_url, headers=key))["status"]
        if state in ("done", "error"):
            break
        time.sleep(0.05)
    else:
        sys.exit("the calculation did not end")
    print(reply["calc_uid"])


if __name__ == "__main__":
    main()
