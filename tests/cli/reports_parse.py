#!/usr/bin/python3
"""check's JSON and SARIF reports, parsed as a CI system parses them, on a
project whose file names hold quotes, backslashes, control characters and
bytes that are not UTF-8.
    reports_parse.py QUILLFEN_CLI"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"\x10\x20\x30\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def run(cli, *arguments):
    done = subprocess.run([cli, "check", *arguments], capture_output=True)
    assert done.returncode in (0, 1), (arguments, done.returncode, done.stderr)
    return done.returncode, done.stdout.decode("utf-8")  # strictly UTF-8, or it raises


def main():
    cli = sys.argv[1]
    with tempfile.TemporaryDirectory() as project:
        res = os.path.join(project, "app", "src", "main", "res")
        names = [b'q"uote.png', b"back\\slash.png", b"new\nline.png", b"bell\x07.png", b"latin\xe9.png", b"ic_ok.png"]
        for folder in (b"drawable-mdpi", b"drawable-xhdpi"):
            os.makedirs(os.path.join(res.encode(), folder))
        for name in names:
            with open(os.path.join(res.encode(), b"drawable-xhdpi", name), "wb") as f:
                f.write(png(8, 8))

        status, text = run(cli, "--json", project)
        findings = json.loads(text)
        assert status == 1 and isinstance(findings, list), text
        assert all(set(f) == {"rule", "lintId", "severity", "path", "message"} for f in findings), findings
        assert all(f["severity"] in ("error", "warning", "note") for f in findings), findings
        # each bitmap stands at xhdpi alone, above an mdpi folder: a note each
        assert sum(f["rule"] == "one-density" and f["severity"] == "note" for f in findings) == len(names), findings
        paths = {f["path"] for f in findings if f["rule"] == "invalid-name"}
        assert 'app/src/main/res/drawable-xhdpi/q"uote.png' in paths, paths
        assert "app/src/main/res/drawable-xhdpi/new\nline.png" in paths, paths
        assert "app/src/main/res/drawable-xhdpi/latin\ufffd.png" in paths, paths
        assert [f["path"] for f in findings] == sorted(f["path"] for f in findings), findings

        status, text = run(cli, "--sarif", project)
        log = json.loads(text)
        assert status == 1
        assert log["version"] == "2.1.0" and "sarif-2.1.0" in log["$schema"], log.keys()
        assert len(log["runs"]) == 1
        driver = log["runs"][0]["tool"]["driver"]
        assert driver["name"] == "quillfen-cli"
        rules = [r["id"] for r in driver["rules"]]
        assert len(rules) == len(set(rules)) == 30, rules
        assert all(r["shortDescription"]["text"] for r in driver["rules"])
        levels = {r["id"]: r["defaultConfiguration"]["level"] for r in driver["rules"]}
        lint_ids = {r["id"]: r["properties"]["lintId"] for r in driver["rules"]}
        assert lint_ids["missing-density"] == "IconDensities" and lint_ids["conflict"] is None, lint_ids
        assert levels["one-density"] == "note" and levels["missing-density"] == "warning", levels
        results = log["runs"][0]["results"]
        assert len(results) == len(findings), (len(results), len(findings))
        for result in results:
            assert rules[result["ruleIndex"]] == result["ruleId"], result
            assert result["level"] == levels[result["ruleId"]], result
            assert result["properties"]["lintId"] == lint_ids[result["ruleId"]], result
            assert result["message"]["text"], result
            uri = result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"]
            assert uri.startswith("app/src/main/res/drawable-") and all(c not in uri for c in ' "\\\n'), uri
        assert any(r["locations"][0]["physicalLocation"]["artifactLocation"]["uri"]
                   == "app/src/main/res/drawable-xhdpi/q%22uote.png" for r in results), results

        status, text = run(cli, "--json", os.path.join(project, "app"))
        from_module = [dict(f, path="app/" + f["path"]) for f in json.loads(text)]
        assert status == 1 and from_module == findings  # a module gives the same report, paths from it

        status, text = run(cli, "--json", "--rule", "conflict", project)
        assert (status, json.loads(text)) == (0, []), text


main()
