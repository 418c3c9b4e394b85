#!/usr/bin/env python3
"""A POP3 and an SMTP server on 127.0.0.1 for the tests, on free ports.

Prints "ports <pop3> <smtp>" once both listen, then serves until stdin
closes. Both take one account; with --cert and --key both offer STARTTLS
(STLS for POP3). The SMTP server wants AUTH (LOGIN or PLAIN). With --stall
one answer never comes: to POP3's QUIT, to the end of a message's data, or
to SMTP's QUIT.

Events go to --log, one a line, in the order they happen:
  pop-connect, pop-tls, pop-login-ok, pop-login-refused, pop-stat,
  smtp-connect, smtp-tls, smtp-auth-ok, smtp-auth-refused, smtp-message <n>
Every received message goes to --maildir as <n>.eml (as received) and
<n>.json (envelope, decoded headers, decoded body, whether it came over TLS).
"""
import argparse
import asyncio
import logging
import warnings
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--user", required=True)
    p.add_argument("--pop-password", required=True)
    p.add_argument("--smtp-password", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--smtp-cert")
    p.add_argument("--smtp-key")
    p.add_argument("--log", required=True)
    p.add_argument("--maildir", required=True)
    p.add_argument("--stall", choices=["pop-quit", "smtp-data", "smtp-quit"])
    a = p.parse_args()
    # The tests provoke refusals and broken handshakes; their reports are noise.
    logging.disable(logging.CRITICAL)
    warnings.simplefilter("ignore")
    tls = None
    if a.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(a.cert, a.key)
    smtp_tls = tls
    if a.smtp_cert:
        smtp_tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        smtp_tls.load_cert_chain(a.smtp_cert, a.smtp_key)

    def log(event):
        with open(a.log, "a", encoding="utf-8") as f:
            f.write(event + "\n")

    async def pop3(reader, writer):
        log("pop-connect")
        user = None
        authed = False

        async def say(text):
            writer.write(text.encode() + b"\r\n")
            await writer.drain()

        await say("+OK ready")
        while True:
            line = await reader.readline()
            if not line:
                break
            parts = line.decode(errors="replace").rstrip("\r\n").split(" ", 1)
            cmd, arg = parts[0].upper(), (parts[1] if len(parts) > 1 else "")
            if cmd == "CAPA":
                await say("+OK\r\nUSER" + ("\r\nSTLS" if tls else "") + "\r\n.")
            elif cmd == "STLS" and tls:
                await say("+OK begin TLS")
                await writer.start_tls(tls)
                log("pop-tls")
            elif cmd == "USER":
                user = arg
                await say("+OK")
            elif cmd == "PASS":
                authed = user == a.user and arg == a.pop_password
                log("pop-login-ok" if authed else "pop-login-refused")
                await say("+OK logged in" if authed else "-ERR refused")
            elif cmd == "STAT" and authed:
                log("pop-stat")
                await say("+OK 0 0")
            elif cmd == "QUIT":
                if a.stall == "pop-quit":
                    await asyncio.Event().wait()
                await say("+OK bye")
                break
            else:
                await say("-ERR unknown")
        writer.close()

    counter = [0]

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            counter[0] += 1
            n = counter[0]
            raw = envelope.original_content or envelope.content
            with open(os.path.join(a.maildir, "%d.eml" % n), "wb") as f:
                f.write(raw)
            msg = email.message_from_bytes(raw, policy=email.policy.default)
            header_lines = [l for l in raw.split(b"\r\n\r\n", 1)[0].split(b"\r\n")]
            record = {
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "from": str(msg["from"]),
                "to": str(msg["to"]),
                "cc": str(msg["cc"]) if msg["cc"] is not None else None,
                "bcc": str(msg["bcc"]) if msg["bcc"] is not None else None,
                "subject": str(msg["subject"]),
                "body": msg.get_content(),
                "header_lines": [l.decode("ascii", "replace") for l in header_lines],
                "tls": session.ssl is not None,
            }
            with open(os.path.join(a.maildir, "%d.json" % n), "w", encoding="utf-8") as f:
                json.dump(record, f, ensure_ascii=False)
            log("smtp-message %d" % n)
            if a.stall == "smtp-data":
                await asyncio.Event().wait()
            return "250 OK"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = auth_data.login.decode() == a.user and auth_data.password.decode() == a.smtp_password
        log("smtp-auth-ok" if ok else "smtp-auth-refused")
        return AuthResult(success=ok, handled=False)

    class LoggingSMTP(SMTP):
        def connection_made(self, transport):
            if not getattr(self, "_logged_connect", False):
                log("smtp-connect")
                self._logged_connect = True
            super().connection_made(transport)

        async def smtp_QUIT(self, arg):
            if a.stall == "smtp-quit":
                await asyncio.Event().wait()
            await super().smtp_QUIT(arg)

        async def smtp_STARTTLS(self, arg):
            await super().smtp_STARTTLS(arg)
            log("smtp-tls")

    def smtp_factory():
        return LoggingSMTP(Handler(), hostname="127.0.0.1", tls_context=smtp_tls, require_starttls=False,
                           auth_required=True, auth_require_tls=False, authenticator=authenticator,
                           decode_data=False)

    async def serve():
        loop = asyncio.get_running_loop()
        pop_server = await asyncio.start_server(pop3, "127.0.0.1", 0)
        smtp_server = await loop.create_server(smtp_factory, "127.0.0.1", 0)
        print("ports %d %d" % (pop_server.sockets[0].getsockname()[1], smtp_server.sockets[0].getsockname()[1]),
              flush=True)
        await loop.run_in_executor(None, sys.stdin.read)

    asyncio.run(serve())


if __name__ == "__main__":
    main()
