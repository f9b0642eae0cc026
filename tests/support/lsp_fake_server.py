#!/usr/bin/env python3
"""A misbehaving language server for the client's tests: argv[1] names how it misbehaves, argv[2] is a
log file that records the methods it received (one a line)."""
import json
import sys

mode = sys.argv[1]
log = open(sys.argv[2], "a", buffering=1)
out = sys.stdout.buffer
inp = sys.stdin.buffer


def send_raw(data):
    out.write(data)
    out.flush()


def send(message):
    body = json.dumps(message).encode()
    send_raw(b"Content-Length: %d\r\n\r\n" % len(body) + body)


def read():
    length = None
    while True:
        line = inp.readline()
        if not line:
            sys.exit(0)
        line = line.strip()
        if not line:
            break
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value)
    return json.loads(inp.read(length))


held = []
opened = []
changes = []
while True:
    message = read()
    method = message.get("method")
    log.write("%s\n" % method)
    if method == "initialize":
        sync = 2 if mode == "incremental" else 1
        send({"jsonrpc": "2.0", "id": message["id"],
              "result": {"capabilities": {"hoverProvider": True, "textDocumentSync": sync}}})
        if mode == "garbage":
            send_raw(b"Content-Length: twelve\r\n\r\n{}")
        elif mode == "huge":
            send_raw(b"Content-Length: 999999999999\r\n\r\n")
        elif mode == "asks":
            send({"jsonrpc": "2.0", "id": "q1", "method": "workspace/configuration",
                  "params": {"items": [{"section": "a"}, {"section": "b"}]}})
        continue
    if method == "textDocument/didOpen":
        opened.append(message["params"]["textDocument"]["uri"])
        continue
    if method == "textDocument/didChange":
        changes.append(message["params"]["contentChanges"])
        continue
    if method == "shutdown":
        if mode != "stubborn":
            send({"jsonrpc": "2.0", "id": message["id"], "result": None})
        continue
    if method == "exit":
        if mode != "stubborn":
            sys.exit(0)
        continue
    if "id" not in message:
        continue
    reply = {"jsonrpc": "2.0", "id": message["id"], "result": {"method": method, "opened": opened, "changes": changes}}
    if mode == "silent":
        continue
    if mode == "crash" and method == "crash/now":
        sys.exit(3)
    if mode == "outoforder":
        held.append(reply)
        if len(held) == 3:
            for r in reversed(held):
                send(r)
            held = []
        continue
    if mode == "madeup":
        send({"jsonrpc": "2.0", "id": 987654, "result": "nobody asked"})
        send({"jsonrpc": "2.0", "id": "text-id", "result": "nobody asked"})
        send(reply)
        send(reply)
        continue
    if mode == "flood":
        # Many notifications, some bodies that are not objects, then the reply.
        for i in range(20000):
            send({"jsonrpc": "2.0", "method": "window/logMessage", "params": {"type": 4, "message": "x" * 100}})
        send_raw(b"Content-Length: 2\r\n\r\n[]")
        send(reply)
        continue
    send(reply)
