// The people and places the built-in samples credit.

/** The writer of the seven-stage narrative model, in the grammatical forms the texts need. */
export const MODEL_AUTHOR = {
  name: 'Kerem Alkan',
  genitive: "Kerem Alkan'ın",
  possessive: "Kerem Alkan's",
} as const;

/** The guest author whose stories open the sample library. */
export const GUEST_AUTHOR = 'Leyla Ertem';

const SITE = 'https://tomewright.app';

export const SOURCES = {
  bavul: `${SITE}/yazarlar/leyla-ertem/bavul`,
  mercedes: `${SITE}/yazarlar/leyla-ertem/yesil-mercedes`,
  wayfarer: `${SITE}/blog/yolcunun-yedi-merhalesi`,
} as const;
