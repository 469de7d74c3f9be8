#!/usr/bin/env python3
"""A local promo server for trying the promo picture: python3 tools/promo/serve.py [PORT]

Serves, on 127.0.0.1 only (default port 8765):
  /promo.txt   the sample document (promo.txt, with {base} replaced by this server's address)
  /promo1.png  /promo2.png   the sample pictures (make_pictures.py draws them)
and answers 404 to anything else. Point the game at it with the loopback test switch:

  build/stickbox --headless --scene 1 --frames 240 --set allowLoopbackHttp=true \
      --set promoUrl1=http://127.0.0.1:8765/promo.txt --screenshot promo.png
"""

import http.server
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = {"/promo1.png", "/promo2.png"}


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/promo.txt":
            with open(os.path.join(HERE, "promo.txt"), encoding="utf-8") as f:
                body = f.read().replace("{base}", self.server.base).encode("utf-8")
            kind = "text/plain; charset=utf-8"
        elif path in PICTURES:
            with open(os.path.join(HERE, path[1:]), "rb") as f:
                body = f.read()
            kind = "image/png"
        else:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 8765
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.base = f"http://127.0.0.1:{server.server_address[1]}"
    print(f"serving the sample promo on {server.base}/promo.txt (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
