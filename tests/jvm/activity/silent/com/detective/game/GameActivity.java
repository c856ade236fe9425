package com.detective.game;

/** A test activity without openURL: the game must run on without its commands. */
public class GameActivity {
}
