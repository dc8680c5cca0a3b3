// The CommonMark examples package ships without types.
declare module 'commonmark-spec' {
  export const tests: { markdown: string; html: string; section: string; number: number }[];
  export const text: string;
}
