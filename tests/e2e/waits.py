"""How long the end-to-end harness waits, and its one way of waiting: polling
a condition until a deadline (see desktop.py)."""

import os
import time

# Long enough for a machine busy with other work; a wait that succeeds does
# not take longer for it.
TIMEOUT = float(os.environ.get("VEXILO_E2E_TIMEOUT") or 30.0)
SETTLE = 0.75


def wait_until(condition, timeout, what, on_timeout=None):
    """Calls condition() until it returns something true and returns that;
    fails after timeout seconds, naming `what` and adding on_timeout()."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            detail = on_timeout() if on_timeout else ""
            raise AssertionError(f"timed out after {timeout} s waiting for {what}{detail}")
        time.sleep(0.05)
