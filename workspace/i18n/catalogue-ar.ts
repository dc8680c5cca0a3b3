// Arabic interface texts, fetched on first use as a module of their own.
export { ar } from './texts-ar';
