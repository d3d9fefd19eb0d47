// The types of orvel-tamble/dictionaries as import gives it (dictionaries.mjs).
export * from './dictionaries.js';
