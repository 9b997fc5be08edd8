"""An HTTP server on 127.0.0.1 that never ends its answers in time, for publish's limits.

usage: hostile_http.py PORT MODE
  dribble  answers every request with a body of one byte every half second
  endless  answers every request with a body as fast as it can be sent
Each answer stops by itself after a bounded while, so the server never runs away.
"""
import http.server
import sys
import time

PORT = int(sys.argv[1])
MODE = sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        self.send_response(207)
        self.send_header("Content-Type", "application/xml")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        try:
            if MODE == "dribble":
                for _ in range(240):  # two minutes at most
                    self.wfile.write(b"1\r\n \r\n")
                    self.wfile.flush()
                    time.sleep(0.5)
            else:
                chunk = b" " * (1 << 20)
                for _ in range(32768):  # 32 GB at most
                    self.wfile.write(b"%x\r\n" % len(chunk) + chunk + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
        except (BrokenPipeError, ConnectionResetError):
            pass

    do_PROPFIND = do_GET = do_PUT = do_HEAD = do_DELETE = answer

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler)
server.daemon_threads = True
print("listening", flush=True)
server.serve_forever()
