package jvmtest;

// A class with none of the methods the game calls.
public final class Empty {}
