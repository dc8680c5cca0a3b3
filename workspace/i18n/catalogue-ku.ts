// Kurmanji interface texts, fetched on first use as a module of their own.
export { ku } from './texts-ku';
