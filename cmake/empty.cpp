// Keeps the game library non-empty while src/ grows.
