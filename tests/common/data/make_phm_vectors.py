#!/usr/bin/env python3
"""Writes phm_vectors.txt: AES PHM messages made with python3-cryptography, independently of the C++ code.

Each line: kind, password, random bytes, plaintext, message (hex; "-" for no bytes).
  kind "bytes": the password field is the key material itself.
  kind "text":  the password field is the UTF-8 form of a text; the key material is the first n bytes of the
                text's UTF-16LE form, n being the text's length in UTF-16 units.
The random bytes are exactly those the encryption draws, in order: one byte r, then the rest of the prefix,
then the salt.
"""
import hashlib
import random
from pathlib import Path

from cryptography.hazmat.primitives import hashes, hmac
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms

try:
    from cryptography.hazmat.decrepit.ciphers.modes import CFB
except ImportError:
    from cryptography.hazmat.primitives.ciphers.modes import CFB


def key_material(text):
    utf16 = text.encode("utf-16-le")
    return utf16[: len(utf16) // 2]


def encrypt(password, plaintext, random_bytes):
    key = hashlib.sha256(password).digest()
    n = len(plaintext)
    x = 15 - n % 15
    e = x + 3
    stream = iter(random_bytes)
    take = lambda count: bytes(next(stream) for _ in range(count))
    r = take(1)[0]
    first = (((x ^ r) & 0x0F) ^ (r << 4) ^ r) & 0xFF
    prefix = bytes([first]) + take(e - 1)
    salt = take(8)
    assert next(stream, None) is None, "every random byte is drawn"
    d = hashlib.sha256(salt).digest()
    iv = bytes(d[i] ^ d[i + 16] for i in range(16))
    encryptor = Cipher(algorithms.AES(key), CFB(iv)).encryptor()
    body = encryptor.update(prefix + plaintext) + encryptor.finalize()
    mac = hmac.HMAC(key, hashes.SHA1())
    mac.update(body + salt)
    return body + salt + mac.finalize()


def random_for(rng, plaintext_length):
    e = 15 - plaintext_length % 15 + 3
    return bytes(rng.randrange(256) for _ in range(e + 8))


def hex_or_dash(b):
    return b.hex().upper() or "-"


def main():
    rng = random.Random(1108)
    lines = []

    byte_cases = [
        (b"", 0), (b"", 1), (b"secret", 14), (b"secret", 15), (b"secret", 16),
        (b"secret", 29), (b"secret", 30), (bytes(range(200, 232)), 100), (b"\x00", 1024),
    ]
    for password, length in byte_cases:
        plaintext = bytes(rng.randrange(256) for _ in range(length))
        rnd = random_for(rng, length)
        message = encrypt(password, plaintext, rnd)
        lines.append(" ".join(["bytes", hex_or_dash(password), hex_or_dash(rnd), hex_or_dash(plaintext),
                               hex_or_dash(message)]))

    text_cases = [
        ("", "<item/>"),
        ("abc", "three characters key three bytes"),
        ("P\u00e4ssw\u00f6rd", "Gr\u00fc\u00dfe, \u4e16\u754c"),
        ("k\U0001F600ey", "\U0001F600 non-BMP password"),
    ]
    for password, text in text_cases:
        plaintext = text.encode("utf-8")
        rnd = random_for(rng, len(plaintext))
        message = encrypt(key_material(password), plaintext, rnd)
        lines.append(" ".join(["text", hex_or_dash(password.encode("utf-8")), hex_or_dash(rnd),
                               hex_or_dash(plaintext), hex_or_dash(message)]))

    Path(__file__).with_name("phm_vectors.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
