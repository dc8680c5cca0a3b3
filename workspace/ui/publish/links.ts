// Where the publish tab's two outward links lead. The hosts are deployment values.
import { isTurkishGroup } from '../../i18n/languages';

export const SITE_ORIGIN = 'https://tomewright.app';
export const CODE_HOST_ORIGIN = 'https://github.com';

/** Turkish, Ottoman Turkish and Kurdish readers get the Turkish guide. */
export function publishingGuideUrl(uiLang: string, site: string = SITE_ORIGIN): string {
  return site + (isTurkishGroup(uiLang) ? '/tr/yayimla/' : '/publish/');
}

export function pluginUrl(codeHost: string = CODE_HOST_ORIGIN): string {
  return `${codeHost}/tomewright/plugin`;
}
