#!/usr/bin/python3
"""FTP servers for the tests, on 127.0.0.1 with a free port printed as the first line.

  ftp_test_server.py real ROOT [--tls CERT]    a real server (pyftpdlib): user "alice",
                                               password "s3cret!", home ROOT, and an
                                               anonymous login reading ROOT; with --tls
                                               explicit TLS only, with a self-signed
                                               certificate written to CERT (CERT.crt
                                               holds the certificate alone)
  ftp_test_server.py scripted MODE [ARG]       a small scripted server for faults:
      listing FILE   LIST answers with the lines of FILE
      drop-retr      RETR sends part of the file, then drops both connections
      drop-stor      STOR reads a little, then drops both connections
      stall          RETR and LIST send nothing after "150" and never finish
      refuse         every command after the greeting gets "500"
  The scripted server keeps files in memory; "/old.txt" holds b"old content\\n". Every
  STOR, RNFR/RNTO and DELE it completes is printed to stdout, one line each.
"""
import os
import socket
import sys
import threading


def make_certificate(path):
    """A self-signed certificate for 127.0.0.1: key and certificate in path, the
    certificate alone in path + ".crt" (what a client would trust)."""
    from OpenSSL import crypto

    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(86400)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
    ])
    cert.sign(key, "sha256")
    pem = crypto.dump_certificate(crypto.FILETYPE_PEM, cert)
    with open(path, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key) + pem)
    with open(path + ".crt", "wb") as f:
        f.write(pem)


def real_server(root, tls_cert):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
    from pyftpdlib.servers import FTPServer

    authorizer = DummyAuthorizer()
    authorizer.add_user("alice", "s3cret!", root, perm="elradfmwMT")
    authorizer.add_anonymous(root)
    handler = FTPHandler
    if tls_cert:
        make_certificate(tls_cert)
        handler = TLS_FTPHandler
        handler.certfile = tls_cert
        handler.tls_control_required = True
        handler.tls_data_required = True
        # Clients resume the control connection's TLS session on data connections,
        # which OpenSSL refuses without a session id context.
        handler.get_ssl_context().set_session_id(b"norvel-test")

        class DataHandler(TLS_DTPHandler):
            # A client that starts the handshake before its RETR or STOR must not be
            # taken for one that hung up.
            def readable(self):
                return getattr(self, "_ssl_accepting", False) or super().readable()

        handler.dtp_handler = DataHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0.1   # a refused login answers at once
    handler.passive_ports = None
    handler.banner = "test server ready"
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever(timeout=0.5)


class Scripted(threading.Thread):
    files = {"/old.txt": b"old content\n", "/big.bin": bytes(range(256)) * 4096}
    lock = threading.Lock()

    def __init__(self, conn, mode, arg):
        super().__init__(daemon=True)
        self.conn, self.mode, self.arg = conn, mode, arg
        self.passive = None
        self.rename_from = None

    def reply(self, text):
        self.conn.sendall((text + "\r\n").encode())

    def data_connection(self):
        if self.passive is None:
            return None
        self.passive.settimeout(10)
        data, _ = self.passive.accept()
        self.passive.close()
        self.passive = None
        return data

    def drop(self):
        for s in (self.conn, self.passive):
            if s:
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                s.close()

    def run(self):
        try:
            self.serve()
        except (OSError, ValueError):
            pass
        finally:
            try:
                self.conn.close()
            except OSError:
                pass

    def serve(self):
        self.reply("220 scripted server")
        reader = self.conn.makefile("rb")
        while True:
            line = reader.readline()
            if not line:
                return
            line = line.decode("utf-8", "replace").rstrip("\r\n")
            verb, _, arg = line.partition(" ")
            verb = verb.upper()
            if self.mode == "refuse":
                self.reply("500 Command not understood.")
                continue
            if verb == "USER":
                print("USER " + arg, flush=True)
                self.reply("331 Password please.")
            elif verb == "PASS":
                self.reply("230 Logged in.")
            elif verb == "PWD":
                self.reply('257 "/" is the current directory.')
            elif verb == "TYPE":
                self.reply("200 Type set.")
            elif verb in ("EPSV", "PASV"):
                self.passive = socket.socket()
                self.passive.bind(("127.0.0.1", 0))
                self.passive.listen(1)
                port = self.passive.getsockname()[1]
                if verb == "EPSV":
                    self.reply("229 Entering Extended Passive Mode (|||%d|)" % port)
                else:
                    self.reply("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (port >> 8, port & 255))
            elif verb == "SIZE":
                with self.lock:
                    content = self.files.get(arg)
                if content is None:
                    self.reply("550 No such file.")
                else:
                    self.reply("213 %d" % len(content))
            elif verb == "RETR":
                with self.lock:
                    content = self.files.get(arg)
                if content is None:
                    self.reply("550 No such file.")
                    continue
                self.reply("150 Sending.")
                data = self.data_connection()
                if self.mode == "drop-retr":
                    data.sendall(content[: len(content) // 2])
                    data.close()
                    self.drop()
                    return
                if self.mode == "stall":
                    data.sendall(content[:100])
                    threading.Event().wait(60)
                    return
                data.sendall(content)
                data.close()
                self.reply("226 Done.")
            elif verb == "STOR":
                self.reply("150 Receiving.")
                data = self.data_connection()
                if self.mode == "drop-stor":
                    data.recv(1000)
                    data.close()
                    self.drop()
                    return
                chunks = []
                while True:
                    chunk = data.recv(65536)
                    if not chunk:
                        break
                    chunks.append(chunk)
                data.close()
                with self.lock:
                    self.files[arg] = b"".join(chunks)
                print("STOR " + arg, flush=True)
                self.reply("226 Stored.")
            elif verb == "LIST":
                self.reply("150 Listing.")
                data = self.data_connection()
                if self.mode == "stall":
                    threading.Event().wait(60)
                    return
                if self.mode == "listing":
                    with open(self.arg, "rb") as f:
                        data.sendall(f.read())
                data.close()
                self.reply("226 Done.")
            elif verb == "RNFR":
                self.rename_from = arg
                self.reply("350 Ready.")
            elif verb == "RNTO":
                with self.lock:
                    if self.rename_from in self.files:
                        self.files[arg] = self.files.pop(self.rename_from)
                print("RENAME %s %s" % (self.rename_from, arg), flush=True)
                self.reply("250 Renamed.")
            elif verb == "DELE":
                with self.lock:
                    self.files.pop(arg, None)
                print("DELE " + arg, flush=True)
                self.reply("250 Deleted.")
            elif verb == "QUIT":
                self.reply("221 Bye.")
                return
            else:
                self.reply("502 Not implemented.")


def scripted_server(mode, arg):
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        Scripted(conn, mode, arg).start()


def main():
    if sys.argv[1] == "real":
        cert = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--tls" else None
        real_server(sys.argv[2], cert)
    else:
        scripted_server(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)


if __name__ == "__main__":
    main()
