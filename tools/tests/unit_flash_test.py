#!/usr/bin/env python3
"""tools/unit-flash.sh under a umask that takes nothing away: the flash root
it lays (and the folder above it, its lock and its stamp) is written by its
owner only, and a root that an earlier run left open to all is closed again.

  unit_flash_test.py [SOURCE_FOLDER]"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else \
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def lay(root):
    """Locks and lays the root as tools/run-unit.sh does, under umask 000."""
    subprocess.run(["bash", "-c", 'umask 000 && source tools/unit-flash.sh && lock_flash_root "$1" && '
                    'lay_flash_root "$1"', "lay", root], cwd=TOP, check=True, stdout=subprocess.DEVNULL,
                   timeout=120)


def open_to_others(paths):
    """The paths that group or others may write."""
    return sorted("%s %o" % (path, stat.S_IMODE(os.lstat(path).st_mode)) for path in paths
                  if os.lstat(path).st_mode & 0o022 and not os.path.islink(path))


def everything_below(root):
    paths = [root]
    for folder, folders, files in os.walk(root):
        paths.extend(os.path.join(folder, name) for name in folders + files)
    return paths


class UnitFlash(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="pelko-unit-flash-test.")
        os.chmod(self.work, 0o777)
        self.above = os.path.join(self.work, "build")
        self.root = os.path.join(self.above, "flash")

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def test_a_root_laid_under_a_loose_umask_is_written_by_its_owner_only(self):
        lay(self.root)
        laid = everything_below(self.root)
        self.assertIn(os.path.join(self.root, ".product-data-stamp"), laid)
        self.assertIn(os.path.join(self.root, "usr", "xml"), laid)
        self.assertEqual([], open_to_others(laid + [self.above, self.root + ".lock"]))
        self.assertEqual(0o777, stat.S_IMODE(os.stat(self.work).st_mode), "above what the script made")

    def test_a_root_left_open_by_an_earlier_run_is_closed_again(self):
        lay(self.root)
        stamp = os.path.join(self.root, ".product-data-stamp")
        with open(stamp) as f:
            laid_stamp = f.read()
        os.chmod(self.root, 0o777)
        os.chmod(stamp, 0o666)
        lay(self.root)
        self.assertEqual([], open_to_others([self.root, stamp]))
        with open(stamp) as f:
            self.assertEqual(laid_stamp, f.read(), "laid again")
        self.assertEqual([os.path.basename(self.root), os.path.basename(self.root) + ".lock"],
                         sorted(os.listdir(self.above)), "moved aside")


if __name__ == "__main__":
    unittest.main()
