// The sanitizer's own default policy (no scripts, handlers, script addresses,
// frames or objects), widened only so that video players survive.
import DOMPurify from 'dompurify';

const POLICY = { ADD_TAGS: ['video'], ADD_ATTR: ['controls'] };

export function sanitizeHtml(html: string): string {
  return DOMPurify.sanitize(html, POLICY);
}
