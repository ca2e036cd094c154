"""learnflag's practice windows by the mouse alone, as
test_a11y_learnflag_screens plays them, on a screen of 1920x1080 at a scale of 2. (A module
of its own: one accessibility bus serves one desktop.)"""

import desktop
import test_a11y_learnflag_screens as screens


class LearnflagScreensTest(screens.LearnflagScreensTest):
    screen_size = (1920, 1080)
    scale = 2


if __name__ == "__main__":
    desktop.main()
