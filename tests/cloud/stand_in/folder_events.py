"""Waiting for a file to appear or grow without polling: the kernel's inotify
wakes the waiter when something in the folder is created, written or moved in."""

import ctypes
import os
import select
import time

_IN_NONBLOCK, _IN_CLOEXEC = 0o4000, 0o2000000
_IN_MODIFY, _IN_MOVED_TO, _IN_CREATE = 0x2, 0x80, 0x100
_libc = ctypes.CDLL(None, use_errno=True)


def wait_until(condition, folder, seconds):
    """Waits until condition() holds, testing it again on every change in
    `folder`; False after `seconds`, a bound only a failed test reaches."""
    events = _libc.inotify_init1(_IN_NONBLOCK | _IN_CLOEXEC)
    if events < 0:
        raise OSError(ctypes.get_errno(), "inotify_init1")
    try:
        # Watching before the first test: a change between the two still wakes.
        if _libc.inotify_add_watch(events, os.fsencode(folder), _IN_MODIFY | _IN_MOVED_TO | _IN_CREATE) < 0:
            raise OSError(ctypes.get_errno(), "inotify_add_watch", folder)
        deadline = time.monotonic() + seconds
        while not condition():
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return False
            if select.select([events], [], [], remaining)[0]:
                os.read(events, 65536)
        return True
    finally:
        os.close(events)
