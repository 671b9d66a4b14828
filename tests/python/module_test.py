"""The Python module gives exactly the numbers of quarvel-batch --json, on
bytes, bytearray and memoryview, from several threads at once, and assess()
gives the figures of --assess --json."""
import json
import subprocess
import sys
import unittest
from concurrent.futures import ThreadPoolExecutor

BATCH, SAMPLES = sys.argv[1], sys.argv[2:]
del sys.argv[1:]
import quarvel  # noqa: E402  (found through PYTHONPATH)

TESTS = ["frequency", "derivative", "changepoint", "poker", "runs", "sequence", "linear",
         "universal"]


def batch_json(*args):
    out = subprocess.run([BATCH, "--no-report", "--json", *args], check=True,
                         capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines()]


class ModuleTest(unittest.TestCase):
    def test_every_test_and_parameter_on_the_samples(self):
        for path in SAMPLES:
            data = open(path, "rb").read()
            cases = [(t, {}) for t in TESTS] + [("poker", {"hand": h}) for h in (2, 5)] + \
                    [("universal", {"block": 4}), ("linear", {"bits": 1000}),
                     ("frequency", {"bits": 800})]
            for test, options in cases:
                with self.subTest(path=path, test=test, **options):
                    args = ["--tests", test] + [a for k, v in options.items()
                                                for a in ("--" + k, str(v))]
                    expected = batch_json(*args, path)
                    self.assertEqual(len(expected), 1)
                    buffer = [bytes, bytearray, memoryview][len(options) % 3](data)
                    self.assertEqual(quarvel.run(test, buffer, name=path, **options), expected[0])

    def test_threads_at_once_give_the_same_numbers(self):
        data = open(SAMPLES[0], "rb").read()
        alone = [quarvel.run(t, data, bits=24800) for t in TESTS]
        with ThreadPoolExecutor(8) as pool:
            together = list(pool.map(lambda t: quarvel.run(t, data, bits=24800), TESTS))
        self.assertEqual(together, alone)

    def test_assess_matches_the_command_line(self):
        args = ["--assess", "--tests", "frequency,poker,sequence", *SAMPLES]
        lines = batch_json(*args)
        runs = [line for line in lines if "test" in line]
        figures = [line for line in lines if "assessment" in line]
        self.assertEqual(quarvel.assess(runs), figures)
        mine = [quarvel.run(r["test"], open(r["file"], "rb").read(), name=r["file"])
                for r in runs]
        self.assertEqual(quarvel.assess(mine), figures)

    def test_bad_arguments_raise(self):
        data = bytes(1000)
        for call in (lambda: quarvel.run("sideways", data),
                     lambda: quarvel.run("poker", data, hand=9),
                     lambda: quarvel.run("universal", data, block=17),
                     lambda: quarvel.run("universal", data),
                     lambda: quarvel.run("frequency", data, bits=16000),
                     lambda: quarvel.run("frequency", b"")):
            with self.assertRaises(ValueError):
                call()
        with self.assertRaises(TypeError):
            quarvel.run("frequency", "not bytes")


if __name__ == "__main__":
    unittest.main()
