"""learnflag's practice windows by the mouse alone, as
test_a11y_learnflag_screens plays them, on a screen of 1024x768 at a scale of 1. (A module
of its own: one accessibility bus serves one desktop.)"""

import desktop
import test_a11y_learnflag_screens as screens


class LearnflagScreensTest(screens.LearnflagScreensTest):
    screen_size = (1024, 768)
    scale = 1


if __name__ == "__main__":
    desktop.main()
