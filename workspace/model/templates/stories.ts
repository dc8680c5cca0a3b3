// The two short stories of the guest author that open the sample library.
import { GUEST_AUTHOR, SOURCES } from './credits';

const paragraphs = (lines: string[]) => lines.join('\n\n');

export const BAVUL_BODY = paragraphs([
  '# Bavul',
  `*${GUEST_AUTHOR} — yazarın izniyle*`,
  'Annem öldükten üç ay sonra, evi boşaltmaya geldiğimde bavulu yatak odasındaki dolabın en üst rafında buldum. Kahverengi deriydi, köşeleri aşınmış, kilidi paslanmıştı. Çocukken o rafa hiç uzanamamıştım; şimdi bir sandalyeye çıkmam yetti.',
  'İndirirken ağırlığına şaşırdım. Annem hiçbir şey saklamayan bir kadındı. Eski faturaları sobada yakar, mektupları okuduktan sonra yırtar, fotoğrafları albüme bile koymadan komşulara dağıtırdı.',
  'Bavulu mutfak masasına koydum. Kilit, yıllardır bu anı bekliyormuş gibi ilk dokunuşta açıldı.',
  'İçinde özenle katlanmış bir çocuk paltosu vardı. Lacivert, pirinç düğmeli, yakası kadife. Ne benimdi ne kardeşimin; bizim evde öyle bir palto hiç olmamıştı.',
  'Paltonun cebinden bir tren bileti çıktı: Haydarpaşa’dan Kars’a, tek yön, 1962. Biletin arkasına kurşun kalemle, annemin o yıllarda henüz eğilmemiş el yazısıyla tek bir sözcük yazılmıştı: Bekle.',
  'Masanın başında uzun süre oturdum. Sokaktan çöp kamyonu geçti, komşunun radyosu akşam haberlerini okudu. Bavulun kapağını bir türlü kapatamıyordum; kapatırsam annemin bir ömür beklediği şey de içinde kalacakmış gibi geliyordu.',
  '---',
  `[Eserin tamamını yazarın sitesinde oku](${SOURCES.bavul})`,
  `© ${GUEST_AUTHOR}. Bu örnekte yaptığın değişiklikler yalnızca kendi kopyana kaydedilir.`,
]);

export const MERCEDES_BODY = paragraphs([
  '# Yeşil Mercedes',
  `*${GUEST_AUTHOR} — yazarın izniyle*`,
  'Babam mahallemizin tek tamircisiydi. Dükkânının önünden geçen her arabayı sesinden tanır, bir motoru dinlerken gözlerini kapatırdı.',
  'Bir yaz akşamı dükkânın önünde yeşil bir Mercedes durdu. Kaputu güneşte bir çay bahçesi gibi parlıyordu. Babam bezini omzuna attı, arabanın çevresinde iki kez dolaştı ve tek söz etmedi.',
  'O gece sofrada, bir gün bizim de öyle bir arabamız olacağını söyledim. Annem güldü. Babam ekmeğini bölerken “Araba değil, yol önemli,” dedi. Ne demek istediğini o zaman anlamadım.',
  'Yıllar geçti. Okudum, şehir değiştirdim, bir bankada masa başı bir işe girdim. Her ay maaşımdan küçük bir pay ayırıp bir zarfa koydum. Zarfın üstünde tek sözcük yazıyordu: Mercedes.',
  'Babam emekli olunca dükkânı kapattı. Elleri artık titriyordu, ama sokaktan geçen arabaların sesine hâlâ kulak kabartıyordu.',
  'Zarf dolduğunda bir ilana rastladım: yetmişlerden kalma, yeşil, bakımlı bir Mercedes. Sahibi yaşlı bir öğretmendi; anahtarı uzatırken direksiyonu okşadı, bir atla vedalaşır gibi.',
  'Arabayı babamın kapısının önüne çektiğimde pencereden baktı, sonra ağır ağır aşağı indi. Kaputu açtı, motoru dinledi, gözlerini kapattı. “Supaplar biraz ses yapıyor,” dedi. Sonra güldü; onu ilk kez o kadar uzun gülerken gördüm.',
  'O akşam onu köyüne götürdüm. Yol boyunca konuşmadık. Köyün girişinde durmamı istedi, indi, tozlu yola uzun uzun baktı. “Gördün mü,” dedi, “araba değil, yol önemli.” Bu kez anladım.',
  '---',
  `[Kaynak: ${GUEST_AUTHOR}](${SOURCES.mercedes})`,
  `© ${GUEST_AUTHOR}. Değişikliklerin yalnızca kendi kopyana kaydedilir.`,
]);
