"""What each case of the game shows: its place, the things hidden there, the
clutter they hide among, its two suspects and its evidence. Emoji names are
those of the vector set the pictures are drawn from."""

# Hidden objects: (emoji, rotation in degrees). A name starting with '*' is
# drawn by the generator itself (see pictures.DRAWN).
# Suspects: (name, emoji); a suspect met in more than one case keeps one name
# and face (Lady Vane, whose print is on file, and Captain Moss). Clutter:
# emoji scattered around the hiding places, of the same size as the objects,
# so that finding them takes looking.
#
# Every case has a story, told on its case file, and a clue that ties its
# evidence to its culprit (CLUES, below the cases): both suspects carry
# something of the evidence's kind (a pin, a button, a badge, a brooch, a
# print on file) and only the culprit's matches it in symbol and colour.
# Which suspect is the culprit is the game's own rule for each case (1 or 2,
# the left or the right suspect).

CASES = {
    1: dict(title="The Lake Shore", place="shore",
            objects=[("glasses", 0), ("mans-shoe", 0), ("footprints", 0), ("kitchen-knife", 45),
                     ("cigarette", 0), ("bottle-with-popping-cork", 0)],
            clutter=["rock", "herb", "spiral-shell", "mushroom", "fallen-leaf", "wood", "seedling",
                     "crab", "snail", "maple-leaf", "sheaf-of-rice"],
            suspects=[("Victor", "man-beard-medium"), ("Rosa", "woman-red-hair-light")],
            evidence="kitchen-knife"),
    2: dict(title="The Late Visitor", place="living room",
            objects=[("old-key", 0), ("watch", 0), ("pill", 0), ("syringe", 30), ("love-letter", 0)],
            clutter=["books", "potted-plant", "teacup-without-handle", "candle", "framed-picture",
                     "mantelpiece-clock", "amphora", "ribbon", "cookie", "yarn", "newspaper"],
            suspects=[("Arthur", "old-man-light"), ("Mia", "woman-curly-hair-medium")],
            evidence="wine-glass"),
    3: dict(title="Night in the Alley", place="alley",
            objects=[("flashlight", 0), ("*bullet", 0), ("mobile-phone", 0), ("purse", 0)],
            clutter=["wastebasket", "newspaper", "package", "bottle-with-popping-cork", "rat", "rock",
                     "canned-food", "wood", "fallen-leaf", "cigarette", "pizza"],
            suspects=[("Leo", "man-curly-hair-dark"), ("Nina", "woman-blonde-hair-light")],
            evidence="identification-card"),
    4: dict(title="Kitchen Confidential", place="kitchen",
            objects=[("gloves", 0), ("hammer", 0), ("coin", 0), ("lipstick", 0), ("receipt", 0),
                     ("candle", 0)],
            clutter=["cooking", "bread", "red-apple", "cheese-wedge", "spoon", "teapot", "salt",
                     "cup-with-straw", "grapes", "banana", "chopsticks", "bowl-with-spoon"],
            suspects=[("Marco", "man-cook-medium-light"), ("Greta", "old-woman-medium")],
            evidence="gloves"),
    5: dict(title="After Hours", place="office",
            objects=[("fountain-pen", 0), ("camera", 0), ("credit-card", 0), ("hot-beverage", 0),
                     ("pencil", -45)],
            clutter=["file-folder", "clipboard", "paperclip", "spiral-notepad", "pushpin", "scissors",
                     "calendar", "memo", "floppy-disk", "computer-mouse", "straight-ruler"],
            suspects=[("Lady Vane", "old-woman-light"), ("Clara", "woman-office-worker-dark")],
            evidence="*print"),
    6: dict(title="The Warehouse Bomb", place="warehouse",
            objects=[("battery", 90), ("wrench", 0), ("alarm-clock", 0), ("scissors", 0), ("flashlight", 0)],
            clutter=["package", "oil-drum", "nut-and-bolt", "gear", "toolbox", "ladder", "hammer-and-pick",
                     "magnet", "link", "wood", "wastebasket", "screwdriver"],
            suspects=[("Boris", "man-mechanic-medium-dark"), ("Ivy", "woman-factory-worker-light")],
            evidence="bomb"),
    7: dict(title="Room 404", place="hotel room",
            objects=[("telephone", 0), ("handbag", 0), ("womans-hat", 0), ("closed-umbrella", 30),
                     ("newspaper", 0), ("ring", 0)],
            clutter=["bed", "luggage", "diya-lamp", "necktie", "dress", "high-heeled-shoe", "wine-glass",
                     "bouquet", "key", "bellhop-bell", "womans-clothes"],
            suspects=[("Danny", "man-blonde-hair-medium-light"), ("Lisa", "woman-medium-dark")],
            evidence="*number"),
    8: dict(title="The Silent Library", place="library",
            objects=[("scroll", 0), ("feather", 0), ("old-key", 0), ("candle", 0), ("dagger", 30)],
            clutter=["books", "open-book", "closed-book", "green-book", "blue-book", "orange-book",
                     "bookmark", "globe-showing-europe-africa", "hourglass-done", "world-map", "glasses"],
            suspects=[("Captain Moss", "man-beard-light"), ("Agnes", "woman-white-hair-medium-light")],
            evidence="dagger"),
    9: dict(title="Midnight in the Park", place="park",
            objects=[("teddy-bear", 0), ("closed-umbrella", 0), ("flashlight", 0), ("mans-shoe", 0),
                     ("footprints", 0)],
            clutter=["deciduous-tree", "evergreen-tree", "herb", "rock", "fallen-leaf", "mushroom", "rose",
                     "tulip", "chipmunk", "wood", "seedling"],
            suspects=[("Oscar", "man-farmer-medium-light"), ("Judy", "woman-student-dark")],
            evidence="footprints"),
    10: dict(title="Neon Nights", place="club",
             objects=[("microphone", 0), ("cocktail-glass", 0), ("sunglasses", 0), ("money-bag", 0),
                      ("admission-tickets", 0)],
             clutter=["guitar", "drum", "headphone", "musical-notes", "trumpet", "tumbler-glass",
                      "beer-mug", "balloon", "party-popper", "saxophone", "violin"],
             suspects=[("Ray", "man-singer-dark"), ("Vera", "woman-singer-light")],
             evidence="sunglasses"),
    11: dict(title="The Museum Heist", place="museum",
             objects=[("gem-stone", 0), ("crown", 0), ("amphora", 0), ("framed-picture", 0),
                      ("identification-card", 0)],
             clutter=["moai", "classical-building", "crystal-ball", "trophy", "sports-medal", "hourglass-done",
                      "scroll", "shield", "crossed-swords", "coin", "nazar-amulet"],
             suspects=[("Felix", "man-in-tuxedo-light"), ("Helga", "woman-with-headscarf-medium")],
             evidence="identification-card"),
    12: dict(title="Grease and Gears", place="garage",
             objects=[("wrench", 0), ("fuel-pump", 0), ("gloves", 0), ("key", 0), ("*print", 0)],
             clutter=["nut-and-bolt", "gear", "oil-drum", "toolbox", "screwdriver", "automobile", "wheel",
                      "battery", "hammer", "link", "magnet"],
             suspects=[("Gus", "man-mechanic-light"), ("Lady Vane", "old-woman-light")],
             evidence="*print"),
    13: dict(title="Last Train Home", place="station",
             objects=[("ticket", 0), ("luggage", 0), ("closed-umbrella", 0), ("newspaper", 0),
                      ("coin", 0)],
             clutter=["station", "railway-car", "package", "briefcase", "newspaper",
                      "hot-beverage", "alarm-clock", "bread", "backpack", "womans-hat"],
             suspects=[("Walter", "man-pilot-medium"), ("Irene", "woman-white-hair-light")],
             evidence="ticket"),
    14: dict(title="A Bitter Supper", place="restaurant",
             objects=[("wine-glass", 0), ("fork-and-knife", 0), ("lipstick", 0), ("pill", 0),
                      ("test-tube", 0)],
             clutter=["pizza", "spaghetti", "bread", "cheese-wedge", "cooking", "teacup-without-handle",
                      "candle", "rose", "bottle-with-popping-cork", "croissant", "cupcake"],
             suspects=[("Luigi", "man-beard-dark"), ("Carmen", "woman-red-hair-medium")],
             evidence="test-tube"),
    15: dict(title="Code Blue", place="hospital",
             objects=[("syringe", 0), ("stethoscope", 0), ("pill", 0), ("thermometer", 0), ("drop-of-blood", 0)],
             clutter=["adhesive-bandage", "test-tube", "microscope", "dna", "petri-dish", "clipboard",
                      "x-ray", "crutch", "teddy-bear", "potted-plant", "soap"],
             suspects=[("Doctor Hale", "man-health-worker-medium-light"), ("Nurse Kim", "woman-health-worker-medium")],
             evidence="drop-of-blood"),
    16: dict(title="Fog on the Docks", place="harbour",
             objects=[("anchor", 0), ("fishing-pole", 30), ("compass", 0), ("fish", 0), ("chains", 0)],
             clutter=["package", "oil-drum", "sailboat", "crab", "fish", "spiral-shell", "wood",
                      "lobster", "ship", "rock", "fishing-pole"],
             suspects=[("Captain Moss", "man-beard-light"), ("Dora", "woman-wearing-turban-dark")],
             evidence="compass"),
    17: dict(title="The Heir's Study", place="study",
             objects=[("money-with-wings", 0), ("fountain-pen", 0), ("crystal-ball", 0), ("key", 0),
                      ("*print", 0)],
             clutter=["books", "globe-showing-europe-africa", "mantelpiece-clock", "framed-picture", "candle",
                      "chess-pawn", "scroll", "trophy", "tumbler-glass", "cigarette",
                      "world-map"],
             suspects=[("Lord Ashby", "old-man-medium-light"), ("Lady Vane", "old-woman-light")],
             evidence="*print"),
}

# How each case hides its objects; the cases grow harder, series two's
# objects drawn smaller in their boxes, more of the ground's colour on them,
# more look-alikes around them and more clutter about:
#   size     how large an object is drawn inside its box (a share of each side)
#   tint     how much of the colour of its ground a thing takes on
#   decoys   rounds of look-alikes and clutter laid around each object
#   clutter  things laid over the rest of the picture's surfaces
#   objects  each object's (turn in degrees, None for its icon's; size, None
#            for the case's; and how far it is moved inside its box, x and y)
#   cover    what stands partly in front of some objects: (object, the thing,
#            about how much of the object it hides, and how many times the
#            object's size it is where it is larger), on the case's foreground
HIDING = {
    1: dict(size=0.74, tint=0.16, decoys=4, clutter=14,
            objects=[(15,), (-10,), (0,), (25,), (-8,), (-20,)],
            cover=[(1, "rock", 0.3)]),
    2: dict(size=0.72, tint=0.18, decoys=5, clutter=16,
            objects=[(30,), (-15,), (40,), (75,), (10,)],
            cover=[(2, "basket", 0.3)]),
    3: dict(size=0.72, tint=0.2, decoys=5, clutter=16,
            objects=[(-30,), (-75,), (20,), (0,)],
            cover=[(1, "rock", 0.3), (2, "package", 0.3)]),
    4: dict(size=0.7, tint=0.22, decoys=5, clutter=18,
            objects=[(-10,), (60,), (0,), (-80,), (15,), (0,)]),
    5: dict(size=0.7, tint=0.22, decoys=5, clutter=18,
            objects=[(-60,), (10,), (-15,), (0,), (45, 0.95)],
            cover=[(3, "wastebasket", 0.3)]),
    6: dict(size=0.68, tint=0.24, decoys=6, clutter=18,
            objects=[(90,), (30,), (-10,), (-40,), (-80,)],
            cover=[(3, "package", 0.3)]),
    7: dict(size=0.68, tint=0.24, decoys=6, clutter=20,
            objects=[(0,), (-8,), (10,), (75, 0.9), (-12,), (20,)],
            cover=[(4, "luggage", 0.3)]),
    8: dict(size=0.62, tint=0.28, decoys=6, clutter=22,
            objects=[(-20,), (-35,), (160,), (0,), (80,)],
            cover=[(1, "books", 0.4), (4, "books", 0.4)]),
    9: dict(size=0.6, tint=0.3, decoys=6, clutter=22,
            objects=[(-10,), (70,), (35,), (-20,), (15,)]),
    10: dict(size=0.6, tint=0.3, decoys=7, clutter=22,
             objects=[(60,), (0,), (-15,), (10,), (-25,)],
             cover=[(1, "chair", 0.4, 1.6), (4, "chair", 0.4, 1.6)]),
    11: dict(size=0.58, tint=0.26, decoys=7, clutter=24,
             objects=[(-10, 0.95), (-12,), (0,), (8,), (-20,)],
             cover=[(4, "moai", 0.4)]),
    12: dict(size=0.58, tint=0.32, decoys=7, clutter=24,
             objects=[(-35,), (0,), (25,), (-70,), (10,)],
             cover=[(1, "toolbox", 0.4), (2, "wheel", 0.4)]),
    13: dict(size=0.56, tint=0.32, decoys=7, clutter=24,
             objects=[(-25,), (0,), (80, 0.8), (-15,), (0,)],
             cover=[(1, "package", 0.4), (3, "school-backpack", 0.4)]),
    14: dict(size=0.56, tint=0.34, decoys=8, clutter=26,
             objects=[(0,), (70,), (-80,), (25,), (-70,)],
             cover=[(1, "baguette-bread", 0.4), (3, "bread", 0.4)]),
    15: dict(size=0.55, tint=0.4, decoys=8, clutter=26,
             objects=[(-60,), (10,), (30,), (-75,), (0,)],
             cover=[(5, "wastebasket", 0.4), (3, "basket", 0.4), (2, "potted-plant", 0.4)]),
    16: dict(size=0.54, tint=0.36, decoys=8, clutter=26,
             objects=[(-25,), (-60,), (0,), (20,), (10,)],
             cover=[(1, "package", 0.4), (5, "oil-drum", 0.4)]),
    17: dict(size=0.52, tint=0.36, decoys=8, clutter=28,
             objects=[(15,), (-50,), (0,), (-30,), (0,)],
             cover=[(4, "books", 0.4), (2, "books", 0.4)]),
}

# The pictures the game lays over a scene below its objects, by case, with
# their design centres as the game places them: the chalk outline of where
# the body lay (the scene puts ground under it), and case 1's waving water.
BODIES = {1: ("Body_01.png", (205, 384)), 2: ("Body_02.png", (626, 451)), 3: ("Body_03.png", (393, 72)),
          4: ("Body_04.png", (529, 185)), 5: ("Body_05.png", (671, 164))}
WATER = ("BG_Water.png", 1, (418, 373))
# The bomb the search of case 6 shows at the left edge.
BOMB = ("Bomb.png", 6, (23, 383))

# Which picture is which case's, by file name.
BACKGROUNDS = {
    "lavel1_bg.png": 1, "level2_bg.png": 2, "level3_bg2.png": 3, "level4_bg.png": 4, "level5_bg.png": 5,
    "level6_BG.png": 6, "level7_BG.png": 7, "Level_08_BG.png": 8, "Level_09_BG.png": 9,
    "Level_10_BG_01.png": 10, "Level_11_BG.png": 11, "Level_12_BG.png": 12, "Level_13_BG.png": 13,
    "Level_14_BG.png": 14, "Level_15_BG.png": 15, "Level_16_BG.png": 16, "Level_17_BG.png": 17,
}
# The cases whose scene has a foreground: what stands in front of its hidden
# objects, drawn by the game over them (a case without one has no file).
# Case 10's scene flickers between two pictures: what stands in front of it
# is in the dark, lit as its lamps are on average, the same before both.
FOREGROUNDS = {"Foreground_%02d.png" % k: k for k in CASES}

# The level-selection cards: one for each case, then the last card, what is
# to come, numbered after them.
CARDS = {("lavel_%d.png" if k <= 5 else "level_%d.png") % k: k for k in CASES}
LAST_CARD = "lavel_18.png"
CARDS[LAST_CARD] = len(CASES) + 1


# The story of each case, as the case file's notes tell it: what happened,
# then what was found and who was there. It never says which clue decides.
STORIES = {
    1: ("Dusk at the lake: the victim lay on the shore. Victor and Rosa were seen with him.",
        "By the knife lay a pin torn from a coat. Both suspects wear pins."),
    2: ("A late visitor poisoned the host's wine. Arthur and Mia both called that night.",
        "A coat button rolled under the glass. Whose coat lost it?"),
    3: ("A purse was snatched in the alley and its owner struck down.",
        "The thief dropped a torn ID card: its photo in shadow, a lightning button caught in it."),
    4: ("The cook's rival was struck down in the kitchen. Marco and Greta were at the stove.",
        "Inside the gloves, a pin had come loose."),
    5: ("After hours someone opened the office safe and left a thumbprint on its door.",
        "Lady Vane and Clara both had keys. Their thumbprints are on file."),
    6: ("A bomb was left in the warehouse, built into a guild's toolbox.",
        "Its lid still carries the maker's guild badge. Boris and Ivy both wear one."),
    7: ("A guest vanished from room 404. Danny and Lisa were the last to see her.",
        "On the bed: a note with a number, a pin stuck through it. Call whoever left it."),
    8: ("A reader was stabbed among the silent shelves.",
        "A button torn off a coat was caught on the dagger. Captain Moss and Agnes wear such buttons."),
    9: ("A child's bear lay by the body in the park at midnight. Oscar and Judy walked there.",
        "In the footprints, a pin had dropped."),
    10: ("The club's takings were stolen from behind the stage. Ray and Vera both sang tonight.",
         "Caught on the sunglasses: a stud off a stage jacket."),
    11: ("A crown was stolen from the museum by night. Felix and Helga both had the late shift.",
         "The thief dropped a pass with a staff pin still on it."),
    12: ("A car was stolen from the garage. A forefinger left its print on the door.",
         "Lady Vane was seen near the garage, and so was Gus. Their forefingers are on file."),
    13: ("A traveller was robbed on the last train home. Walter and Irene shared the carriage.",
         "Beside the ticket lay a brooch, its clasp broken."),
    14: ("A diner was poisoned at supper. Luigi owns the place; Carmen was at his table.",
         "By the test tube lay a pin of the house."),
    15: ("A patient died on the ward. Doctor Hale and Nurse Kim were both on duty.",
         "By the drop of blood lay a staff badge."),
    16: ("A smuggler was drowned off the docks in the fog. Captain Moss is back in town.",
         "A coat button was caught on the compass. Dora runs the boats there."),
    17: ("The heir was robbed in his own study. A left forefinger left its print on the desk.",
         "Lord Ashby and Lady Vane were his guests. Their left forefingers are on file."),
}

# What the last case's solved banner says of its own.
CLOSING = "Lady Vane is caught at last!"

# Each case's clue. The evidence carries a twin of one thing the culprit
# wears (or of the print on the culprit's file card); the other suspect
# carries things of the same kind in its place, which differ from it in
# symbol, in colour or in both. `wears` lists, for suspect 1 and suspect 2,
# what each carries, from the viewer's left; the culprit's `twin` is among
# them. In a case marked `pair` neither the colour nor the symbol alone tells
# the suspects apart: the innocent carries the twin's colour on one thing and
# its symbol on the other. For prints, the symbol is the print's pattern.
# Colours: (R, G, B).
CRIMSON, TEAL, PURPLE, ORANGE, BLUE = (220, 30, 90), (0, 140, 160), (130, 60, 200), (255, 120, 0), (40, 110, 230)
VIOLET, YELLOW, PINK, GREEN, NAVY = (150, 60, 220), (240, 190, 0), (255, 60, 180), (60, 170, 40), (20, 60, 190)
GOLD, RED, CYAN, MAGENTA, PLUM = (220, 160, 20), (200, 30, 30), (0, 190, 210), (210, 40, 160), (120, 40, 170)
EMERALD, SKY = (0, 150, 80), (60, 160, 240)

CULPRITS = {1: 2, 2: 1, 3: 1, 4: 2, 5: 1, 6: 1, 7: 2, 8: 1, 9: 1, 10: 1, 11: 2, 12: 2, 13: 2, 14: 1, 15: 1, 16: 1,
            17: 2}

CLUES = {
    1: dict(kind="pin", what="rose pin", twin=("rose", CRIMSON),
            wears={1: [("sunflower", CRIMSON)], 2: [("rose", CRIMSON)]}),
    2: dict(kind="button", what="crown button", twin=("crown", TEAL),
            wears={1: [("crown", TEAL)], 2: [("crown", PURPLE)]}),
    3: dict(kind="button", what="lightning button", twin=("high-voltage", ORANGE),
            wears={1: [("high-voltage", ORANGE)], 2: [("high-voltage", BLUE)]}),
    4: dict(kind="pin", what="cherry pin", twin=("cherries", VIOLET),
            wears={1: [("hot-pepper", VIOLET)], 2: [("cherries", VIOLET)]}),
    5: dict(kind="print", what="right thumb", finger="R. THUMB", twin=("whorl", None),
            wears={1: [("whorl", None)], 2: [("loop-left", None)]}),
    6: dict(kind="badge", what="gear badge", twin=("gear", YELLOW),
            wears={1: [("gear", YELLOW)], 2: [("high-voltage", YELLOW)]}),
    7: dict(kind="pin", what="star pin", twin=("star", PINK),
            wears={1: [("star", GREEN)], 2: [("star", PINK)]}),
    8: dict(kind="button", what="anchor button", twin=("anchor", NAVY), pair=True,
            wears={1: [("anchor", NAVY), ("star", GOLD)], 2: [("old-key", NAVY), ("anchor", RED)]}),
    9: dict(kind="pin", what="clover pin", twin=("four-leaf-clover", GREEN),
            wears={1: [("four-leaf-clover", GREEN)], 2: [("maple-leaf", GREEN)]}),
    10: dict(kind="pin", what="note stud", twin=("musical-note", CYAN),
             wears={1: [("musical-note", CYAN)], 2: [("musical-note", MAGENTA)]}),
    11: dict(kind="pin", what="crown pin", twin=("crown", ORANGE), pair=True,
             wears={1: [("crown", SKY), ("gem-stone", ORANGE)], 2: [("crown", ORANGE), ("amphora", SKY)]}),
    12: dict(kind="print", what="right forefinger", finger="R. INDEX", twin=("loop-right", None),
             wears={1: [("whorl", None)], 2: [("loop-right", None)]}),
    13: dict(kind="brooch", what="locomotive brooch", twin=("locomotive", PLUM), pair=True,
             wears={1: [("locomotive", TEAL), ("airplane", PLUM)], 2: [("cherry-blossom", TEAL), ("locomotive", PLUM)]}),
    14: dict(kind="pin", what="fork pin", twin=("fork-and-knife", EMERALD),
             wears={1: [("fork-and-knife", EMERALD)], 2: [("wine-glass", EMERALD)]}),
    15: dict(kind="badge", what="ward badge", twin=("pill", ORANGE),
             wears={1: [("pill", ORANGE)], 2: [("pill", BLUE)]}),
    16: dict(kind="button", what="star button", twin=("star", GOLD), pair=True,
             wears={1: [("anchor", NAVY), ("star", GOLD)], 2: [("star", TEAL), ("fish", GOLD)]}),
    17: dict(kind="print", what="left forefinger", finger="L. INDEX", twin=("arch", None),
             wears={1: [("loop-right", None)], 2: [("arch", None)]}),
}

# How each suspect looks, by name: the emoji of the face, and, where the
# emoji is a head alone, the clothes drawn under it (a suspect met in more
# than one case wears the same). Busts come in their own clothes.
#   style: suit, blazer, jacket, cardigan, dress, captain, smoking, waistcoat, coat
#   neck: tie, bow, scarf, pearls, cravat or none
LOOKS = {
    "Victor": dict(coat=(110, 80, 55), style="coat", shirt=(235, 230, 215), neck="scarf", accent=(60, 120, 70)),
    "Rosa": dict(coat=(50, 110, 90), style="cardigan", shirt=(245, 235, 210), neck="none", accent=(50, 110, 90)),
    "Arthur": dict(coat=(95, 95, 105), style="suit", shirt=(245, 245, 240), neck="bow", accent=(130, 30, 40)),
    "Mia": dict(coat=(215, 160, 50), style="blazer", shirt=(250, 245, 235), neck="none", accent=(215, 160, 50)),
    "Leo": dict(coat=(45, 40, 40), style="jacket", shirt=(170, 40, 40), neck="none", accent=(80, 75, 75)),
    "Nina": dict(coat=(70, 100, 150), style="jacket", shirt=(240, 240, 240), neck="none", accent=(110, 140, 185)),
    "Greta": dict(coat=(120, 70, 120), style="cardigan", shirt=(240, 230, 220), neck="pearls", accent=(240, 240, 235)),
    "Lady Vane": dict(coat=(120, 20, 45), style="dress", shirt=None, neck="pearls", accent=(245, 240, 230)),
    "Danny": dict(coat=(40, 120, 130), style="jacket", shirt=(235, 235, 235), neck="none", accent=(60, 150, 160)),
    "Lisa": dict(coat=(190, 40, 50), style="blazer", shirt=(30, 30, 35), neck="none", accent=(190, 40, 50)),
    "Captain Moss": dict(coat=(30, 40, 80), style="captain", shirt=(245, 245, 245), neck="none", accent=GOLD),
    "Agnes": dict(coat=(80, 110, 70), style="cardigan", shirt=(235, 225, 245), neck="none", accent=(80, 110, 70)),
    "Irene": dict(coat=(110, 60, 90), style="coat", shirt=(240, 235, 230), neck="scarf", accent=(230, 200, 120)),
    "Luigi": dict(coat=(35, 35, 40), style="waistcoat", shirt=(250, 250, 250), neck="tie", accent=(170, 30, 40)),
    "Carmen": dict(coat=(30, 30, 35), style="dress", shirt=None, neck="scarf", accent=(200, 40, 60)),
    "Dora": dict(coat=(85, 70, 60), style="coat", shirt=(235, 230, 215), neck="scarf", accent=(170, 60, 50)),
    "Lord Ashby": dict(coat=(110, 30, 40), style="smoking", shirt=(245, 240, 230), neck="cravat", accent=(230, 200, 140)),
}

# The skin of the emoji set's five tones, for the necks drawn under heads.
SKIN = {"light": (255, 215, 194), "medium-light": (238, 191, 170), "medium": (198, 141, 123),
        "medium-dark": (150, 102, 97), "dark": (87, 55, 57)}

# The pictures that show each case's evidence, on which its clue is drawn.
# Each case has its own, though a suspect may come back: where cases share
# an evidence picture (the found print of cases 5, 12 and 17, the evidence
# board of cases 8 and 16), what is the case's own is drawn on its marks, a
# picture of the same size the case screen lays over the shared one.
EVIDENCE_PICTURES = {
    1: ["Avidence.png"], 2: ["Avidence-panel.png"], 3: ["ID_Card_New_Avidence.png"], 4: ["Avidence_Hint.png"],
    5: ["level5_Print_Marks.png"], 6: ["Bomb_Back_Part.png"], 7: ["Find_Number_Call.png"],
    8: ["level8Evidence_Marks.png"], 9: ["level9Evidance_Panle.png"], 10: ["level10Evidance_Panle.png"],
    11: ["level11Evidance_Panle.png"], 12: ["level12Print_Marks.png"], 13: ["level13Evidance_Panle.png"],
    14: ["level14Evidance_Panle.png"], 15: ["level15Evidance_Panle.png"], 16: ["level16Evidence_Marks.png"],
    17: ["level17Print_Marks.png"],
}

# The marks of a shared evidence picture: which case's they are, and over what.
EVIDENCE_MARKS = {"level5_Print_Marks.png": 5, "level12Print_Marks.png": 12, "level17Print_Marks.png": 17,
                  "level8Evidence_Marks.png": 8, "level16Evidence_Marks.png": 16}

# The case boards the case screens stand on, shared by the cases (series
# one's cork board, series two's blue one, the interrogation room of cases
# 11, 12 and 17), and each case's notes over its board, its story on them.
# Case 6 has none: its suspects stand over the warehouse.
BOARD_OF = {k: "Back-part.png" for k in (1, 2, 3, 4, 5, 7)}
BOARD_OF.update({k: "Back_Part2.png" for k in (8, 9, 10, 13, 14, 15, 16)})
BOARD_OF.update({k: "Back_Part.png" for k in (11, 12, 17)})
BOARD_NOTES = {("level%d_Board_Notes.png" if k < 8 else "level%dBoard_Notes.png") % k: k for k in BOARD_OF}

# The last case's own line over the solved banner.
SOLVED_MARKS = {"level17Solved_Marks.png": 17}

# The suspects' pictures of each case, left and right.
SUSPECT_PICTURES = {1: ("Suspects_01.png", "Suspects_02.png"), 7: ("level7_suspects1.png", "level7_suspects2.png")}
for _k in (2, 3, 4, 5, 6):
    SUSPECT_PICTURES[_k] = ("level%d_Suspects_01.png" % _k, "level%d_Suspects_02.png" % _k)
for _k in (k for k in CASES if k >= 8):
    SUSPECT_PICTURES[_k] = ("level%dSuspects_01.png" % _k, "level%dSuspects_02.png" % _k)

# CASES is the list of the cases: a case is one entry there and a row keyed by
# its number in each of these tables (and, if it has them, in BODIES,
# BOARD_OF, EVIDENCE_MARKS and SOLVED_MARKS). The generator stops on a table
# without a row for a case, or with one for no case.
EVERY_CASE = {"HIDING": HIDING, "STORIES": STORIES, "CULPRITS": CULPRITS, "CLUES": CLUES,
              "EVIDENCE_PICTURES": EVIDENCE_PICTURES, "SUSPECT_PICTURES": SUSPECT_PICTURES,
              "BACKGROUNDS": {k: name for name, k in BACKGROUNDS.items()}}


def missing_rows():
    """Each table of EVERY_CASE whose cases are not those of CASES, with the difference."""
    out = []
    for name, table in EVERY_CASE.items():
        lacking, extra = sorted(set(CASES) - set(table)), sorted(set(table) - set(CASES))
        if lacking:
            out.append("%s has no row for case %s" % (name, ", ".join(map(str, lacking))))
        if extra:
            out.append("%s has a row for case %s, which CASES does not have" % (name, ", ".join(map(str, extra))))
    return out
