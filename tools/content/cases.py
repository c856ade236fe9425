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
# Every case has a story and one clue that ties its evidence to its culprit:
# half of a pair (a button, a cufflink, an earring, a pin) found with the
# evidence, whose twin the culprit wears and the other suspect does not. A
# clue is drawn as a round pin: its rim in the clue's colour, its symbol in
# the middle. Which suspect is the culprit is the game's own rule for each
# case (culprit: 1 or 2, the left or the right suspect).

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

# Which picture is which case's, by file name.
BACKGROUNDS = {
    "lavel1_bg.png": 1, "level2_bg.png": 2, "level3_bg2.png": 3, "level4_bg.png": 4, "level5_bg.png": 5,
    "level6_BG.png": 6, "level7_BG.png": 7, "Level_08_BG.png": 8, "Level_09_BG.png": 9,
    "Level_10_BG_01.png": 10, "Level_11_BG.png": 11, "Level_12_BG.png": 12, "Level_13_BG.png": 13,
    "Level_14_BG.png": 14, "Level_15_BG.png": 15, "Level_16_BG.png": 16, "Level_17_BG.png": 17,
}

CARDS = {"lavel_%d.png" % k: k for k in range(1, 6)}
CARDS.update({"level_%d.png" % k: k for k in range(6, 18)})
CARDS["lavel_18.png"] = 18


# The story of each case and its clue: (culprit, story, clue, colour, symbol).
STORIES = {
    1: (2, 'Victor and Rosa met the victim by the lake at dusk. By the knife lies a rose pin torn from a coat: Rosa wears its twin.',
        'rose pin', (220, 30, 90), 'rose'),
    2: (1, "A late visitor poisoned the host's wine. A cufflink with a crown lay by the glass: Arthur wears the other one.",
        'crown cufflink', (0, 170, 200), 'crown'),
    3: (1, "A purse was snatched in the alley and its owner struck down. The ID card dropped with it is Leo's, and his jacket lost the lightning button found beside it.",
        'lightning button', (255, 120, 0), 'high-voltage'),
    4: (2, "The cook's rival was struck in the kitchen. In the gloves, a violet earring with cherries: Greta wears the other one, not Marco.",
        'cherry earring', (150, 60, 220), 'cherries'),
    5: (1, "After hours someone opened the safe and left a print. Beside it, a ruby pin: Lady Vane's, whose print is on file.",
        'ruby pin', (200, 0, 40), 'gem-stone'),
    6: (1, "A bomb was left in the warehouse. Under its wires, a yellow gear badge of the mechanics' guild: Boris wears one, Ivy does not.",
        'gear badge', (255, 200, 0), 'gear'),
    7: (2, 'A guest vanished from room 404. The note with the number has a pink star earring pinned through it: Lisa wears its twin.',
        'star earring', (255, 60, 180), 'star'),
    8: (1, "A reader was stabbed in the silent library. A blue anchor button was caught on the evidence: Captain Moss's coat has the others.",
        'anchor button', (20, 80, 220), 'anchor'),
    9: (1, "A child's bear was found by the body in the park. A green clover pin lay in the footprints: Oscar wears its twin.",
        'clover pin', (100, 200, 30), 'four-leaf-clover'),
    10: (1, "The club's takings were stolen by the stage. On the sunglasses, a cyan music-note stud: Ray wears the other one.",
        'music-note stud', (0, 220, 220), 'musical-note'),
    11: (2, 'A crown was stolen from the museum. On the dropped pass, an orange crown pin: Helga wears its twin, on her ID card too.',
        'crown pin', (230, 100, 0), 'crown'),
    12: (2, "A car was stolen from the garage; a print was left on the door. A ruby pin lay by the print: Lady Vane's, whose print is on file.",
        'ruby pin', (200, 0, 40), 'gem-stone'),
    13: (2, 'A traveller was robbed on the last train. With the ticket, a purple locomotive cufflink: Irene wears the other one.',
        'locomotive cufflink', (120, 40, 200), 'locomotive'),
    14: (1, 'A diner was poisoned at supper. By the test tube, a green cufflink with a fork and knife: Luigi, the owner, wears its twin.',
        'fork cufflink', (0, 150, 80), 'fork-and-knife'),
    15: (1, "A patient died on the ward. By the blood, an orange pill-shaped button: Doctor Hale's coat has the others.",
        'pill button', (255, 90, 0), 'pill'),
    16: (1, "A smuggler was drowned on the docks. A blue anchor button was caught on the evidence: Captain Moss's coat has the others.",
        'anchor button', (20, 80, 220), 'anchor'),
    17: (2, "The heir was robbed in his study; a print was left on the desk. A ruby pin lay by it: Lady Vane's, whose print is on file.",
        'ruby pin', (200, 0, 40), 'gem-stone'),
}

# The pictures that show each case's evidence, on which the clue is drawn.
# Some are shared: the found fingerprint of cases 5, 12 and 17 (all Lady
# Vane's) and the evidence board of cases 8 and 16 (both Captain Moss's).
EVIDENCE_PICTURES = {
    1: ["Avidence.png"], 2: ["Avidence-panel.png"], 3: ["ID_Card_New_Avidence.png"], 4: ["Avidence_Hint.png"],
    5: ["Finger_Print_Find.png"], 6: ["Bomb_Back_Part.png"], 7: ["Find_Number_Call.png"], 8: ["Evidance_Panle.png"],
    9: ["level9Evidance_Panle.png"], 10: ["level10Evidance_Panle.png"],
    11: ["level11Evidance_Panle.png", "Suspects_02_Icard.png"], 12: ["Finger_Print_Find.png"],
    13: ["level13Evidance_Panle.png"], 14: ["level14Evidance_Panle.png"], 15: ["level15Evidance_Panle.png"],
    16: ["Evidance_Panle.png"], 17: ["Finger_Print_Find.png"],
}

# The suspects' pictures of each case, left and right.
SUSPECT_PICTURES = {1: ("Suspects_01.png", "Suspects_02.png"), 7: ("level7_suspects1.png", "level7_suspects2.png")}
for _k in (2, 3, 4, 5, 6):
    SUSPECT_PICTURES[_k] = ("level%d_Suspects_01.png" % _k, "level%d_Suspects_02.png" % _k)
for _k in range(8, 18):
    SUSPECT_PICTURES[_k] = ("level%dSuspects_01.png" % _k, "level%dSuspects_02.png" % _k)
