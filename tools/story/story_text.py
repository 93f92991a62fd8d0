"""The words of the four story pages, one caption a line.

The narration is spoken caption by caption, so each caption appears exactly while its words are
heard. Change a line here, then run make_narration.py to speak it again.
"""

PAGES = [
    {
        "name": "page_one",  # before the first level: the night hills
        "captions": [
            "Deep in the night hills, an old pipe gave a gurgle...",
            "...and out popped a tiny drop of glowing goo!",
            "It blinked up at the moon and wondered where all the pipes might lead.",
            "There was only one way to find out.",
            "Let the journey begin!",
        ],
    },
    {
        "name": "page_two",  # before level 26: the snowy hills
        "captions": [
            "Brrr! The pipes climbed high into the snowy hills.",
            "Icicles hung from every bend, and the wind whistled through the joints.",
            "The little drop shivered, but it kept on flowing, faster and faster, until the frost could not catch it.",
            "And far above the clouds, something twinkled, calling it higher.",
        ],
    },
    {
        "name": "page_three",  # before level 56: outer space
        "captions": [
            "Up, up and away! The pipes stretched past the clouds and on into the stars.",
            "The little drop floated by ringed planets and sleepy comets...",
            "...and zipped through a portal that popped out beside the moon!",
            "Space is very big, it thought. But a well laid pipe always finds the way.",
        ],
    },
    {
        "name": "page_four",  # after the last level: the end of the journey
        "captions": [
            "At last, the final pipe clicked into place.",
            "The little drop slid down a rainbow and splashed into a shining pool...",
            "...where a crowd of drops was waiting to cheer!",
            "It had crossed the night hills, the snow and the stars, one pipe at a time.",
            "Thank you for laying every one of them. The end!",
        ],
    },
]
